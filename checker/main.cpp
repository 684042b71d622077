// quorbel-check [FILE...]: reports every place where a DATA listing gives quorbel other bytes
// than it seems to, one finding a line on standard output, and a summary on standard error.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "checker/command_line.h"
#include "checker/finding.h"
#include "checker/listing_check.h"
#include "checker/summary.h"
#include "driver/descriptor_io.h"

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

void write_text(ByteSink& sink, const std::string& text) {
    (void)sink.write_all(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

void report_failure(ByteSink& standard_error, const std::string& name, int error) {
    write_text(standard_error, "quorbel-check: " + name + ": " + std::strerror(error) + '\n');
}

// Writes each finding to standard output as soon as it is found; the first failed write is kept.
class FindingPrinter final : public FindingSink {
  public:
    explicit FindingPrinter(ByteSink& standard_output) : standard_output_(standard_output) {}

    void report(const Finding& finding) override {
        if (error_ != 0) {
            return;
        }
        const std::string line = format_finding(name, finding);
        if (!standard_output_.write_all(reinterpret_cast<const unsigned char*>(line.data()),
                                        line.size())) {
            error_ = errno;
        }
    }

    int error() const { return error_; }

    std::string name;  // of the file being checked, as findings show it

  private:
    ByteSink& standard_output_;
    int error_ = 0;
};

void add(CheckTotals& sum, const CheckTotals& totals) {
    sum.lines += totals.lines;
    sum.bytes += totals.bytes;
    sum.errors += totals.errors;
    sum.warnings += totals.warnings;
}

}  // namespace

int main(int argc, char** argv) {
    DescriptorSink standard_output(STDOUT_FILENO);
    DescriptorSink standard_error(STDERR_FILENO);

    const CommandLine command = parse_command_line(argc, argv);
    switch (command.action) {
        case CommandLine::help:
            write_text(standard_output, std::string(usage_text) + '\n' + description_text + '\n');
            return static_cast<int>(CheckStatus::clean);
        case CommandLine::version:
            write_text(standard_output, "quorbel-check " QUORBEL_VERSION "\n");
            return static_cast<int>(CheckStatus::clean);
        case CommandLine::usage_error:
            write_text(standard_error,
                       "quorbel-check: " + command.problem + '\n' + usage_text + '\n');
            return static_cast<int>(CheckStatus::usage);
        case CommandLine::check:
            break;
    }

    FindingPrinter printer(standard_output);
    CheckTotals sum;
    bool failed = false;
    for (const std::string& file : command.files) {
        const bool from_standard_input = file == "-";
        const int descriptor =
            from_standard_input ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        const std::string failure_name = from_standard_input ? "standard input" : file;
        if (descriptor < 0) {
            report_failure(standard_error, failure_name, errno);
            failed = true;
            continue;
        }
        printer.name = from_standard_input ? "<stdin>" : file;
        DescriptorSource source(descriptor);
        const CheckTotals totals = check_listing(source, is_character_device(descriptor), printer);
        if (!from_standard_input) {
            ::close(descriptor);
        }
        add(sum, totals);
        if (totals.read_error != 0) {
            report_failure(standard_error, failure_name, totals.read_error);
            failed = true;
        }
    }
    if (printer.error() != 0) {
        report_failure(standard_error, "standard output", printer.error());
        failed = true;
    }
    write_text(standard_error, format_summary(sum, command.files.size()));

    if (failed) {
        return static_cast<int>(CheckStatus::unreadable);
    }
    if (sum.errors > 0) {
        return static_cast<int>(CheckStatus::errors);
    }
    return static_cast<int>(sum.warnings > 0 ? CheckStatus::warnings : CheckStatus::clean);
}
