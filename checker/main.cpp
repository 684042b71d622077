// quorbel-check [FILE...]: reports every place where a DATA listing gives quorbel other bytes
// than it seems to, one finding a line on standard output, and a summary on standard error.

#include <string>
#include <vector>

#include "checker/command_line.h"
#include "checker/finding.h"
#include "checker/listing_check.h"
#include "checker/summary.h"
#include "driver/diagnostics.h"
#include "driver/stream_seams.h"
#include "platform/system.h"

namespace {

using namespace quorbel;

// The statuses quorbel-check ends with, documented in its manual.
enum class CheckStatus : int {
    clean = 0,       // nothing found
    warnings = 1,    // warnings, no error
    errors = 2,      // at least one line that quorbel rejects
    unreadable = 4,  // a file, or standard output, failed; outranks the others
    usage = 64,      // an unknown option (EX_USAGE of sysexits.h)
};

constexpr const char* program = "quorbel-check";

void write_text(ByteSink& sink, const std::string& text) {
    (void)sink.write_all(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// Standard output, whose every write and whose close are checked: the first failure is kept, and
// nothing more is written after it. A close fails the run only when something was written, since
// a standard output that was closed from the start loses nothing when nothing is written to it.
class CheckedOutput {
  public:
    explicit CheckedOutput(ByteSink& sink) : sink_(sink) {}

    void write(const std::string& text) {
        if (!error_ && !text.empty()) {
            error_ =
                sink_.write_all(reinterpret_cast<const unsigned char*>(text.data()), text.size());
            written_ = true;
        }
    }

    // Closes standard output, once; the first failure of any write or of the close.
    SystemError finish() {
        const SystemError closed = sink_.close();
        if (!error_ && written_) {
            error_ = closed;
        }
        return error_;
    }

  private:
    ByteSink& sink_;
    SystemError error_;
    bool written_ = false;
};

// Writes each finding to standard output as soon as it is found.
class FindingPrinter final : public FindingSink {
  public:
    explicit FindingPrinter(CheckedOutput& standard_output) : standard_output_(standard_output) {}

    void report(const Finding& finding) override {
        standard_output_.write(format_finding(name, finding));
    }

    std::string name;  // of the file being checked, as findings show it

  private:
    CheckedOutput& standard_output_;
};

void add(CheckTotals& sum, const CheckTotals& totals) {
    sum.lines += totals.lines;
    sum.bytes += totals.bytes;
    sum.errors += totals.errors;
    sum.warnings += totals.warnings;
}

// Checks every file and writes the summary; whether a file could not be read.
bool check_files(const std::vector<std::string>& files, CheckedOutput& standard_output,
                 ByteSink& standard_error, CheckTotals& sum) {
    FindingPrinter printer(standard_output);
    bool failed = false;
    for (const std::string& file : files) {
        const bool from_standard_input = file == "-";
        const platform::Opening opened = from_standard_input
                                             ? platform::Opening{platform::standard_input()}
                                             : platform::open_input_file(file.c_str());
        const std::string failure_name = from_standard_input ? "standard input" : file;
        if (opened.error) {
            report_failure(standard_error, program, failure_name, opened.error);
            failed = true;
            continue;
        }
        printer.name = from_standard_input ? "<stdin>" : file;
        FileSource source(opened.file);
        const CheckTotals totals = check_listing(
            source, platform::input_kind(opened.file) == platform::InputKind::character_device,
            printer);
        if (!from_standard_input) {
            (void)platform::close(opened.file);
        }
        add(sum, totals);
        if (totals.read_error) {
            report_failure(standard_error, program, failure_name, totals.read_error);
            failed = true;
        }
    }
    return failed;
}

}  // namespace

int main(int argc, char** argv) {
    // Findings are text for a person, as messages are: a console shows a name beyond ASCII right.
    FileSink standard_output_file(platform::standard_output(), true);
    FileSink standard_error(platform::standard_error(), true);
    CheckedOutput standard_output(standard_output_file);

    const CommandLine command = parse_command_line(platform::arguments(argc, argv));
    CheckTotals sum;
    bool failed = false;
    switch (command.action) {
        case CommandLine::help:
            standard_output.write(std::string(usage_text) + '\n' + description_text + '\n');
            break;
        case CommandLine::version:
            standard_output.write(std::string(program) + " " QUORBEL_VERSION "\n");
            break;
        case CommandLine::usage_error:
            write_text(standard_error,
                       std::string(program) + ": " + command.problem + '\n' + usage_text + '\n');
            return static_cast<int>(CheckStatus::usage);
        case CommandLine::check:
            failed = check_files(command.files, standard_output, standard_error, sum);
            break;
    }

    const SystemError output_error = standard_output.finish();
    if (output_error) {
        report_failure(standard_error, program, "standard output", output_error);
        failed = true;
    }
    if (command.action == CommandLine::check) {
        write_text(standard_error, format_summary(sum, command.files.size()));
    }
    if (failed) {
        return static_cast<int>(CheckStatus::unreadable);
    }
    if (sum.errors > 0) {
        return static_cast<int>(CheckStatus::errors);
    }
    return static_cast<int>(sum.warnings > 0 ? CheckStatus::warnings : CheckStatus::clean);
}
