// quorbel-check [FILE...]: reports every place where a DATA listing gives quorbel other bytes
// than it seems to, one finding a line on standard output, and a summary on standard error.
// quorbel-check --fix [FILE] writes the listing repaired on standard output instead, and --diff
// the repairs as a unified diff, and --in-place FILE... makes the repairs in each file itself;
// the findings that remain then go to standard error.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "checker/command_line.h"
#include "checker/finding.h"
#include "checker/in_place_repair.h"
#include "checker/input_guard.h"
#include "checker/listing_check.h"
#include "checker/listing_repair.h"
#include "checker/memory_source.h"
#include "checker/summary.h"
#include "checker/unified_diff.h"
#include "checker/whole_file.h"
#include "platform/system.h"
#include "streams/checked_output.h"
#include "streams/diagnostics.h"
#include "streams/stream_seams.h"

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

// Writes each finding as soon as it is found: to standard output, or after a repair to standard
// error, whose sink keeps or drops a failure as it does for every write.
class FindingPrinter final : public FindingSink {
  public:
    explicit FindingPrinter(ByteSink& sink) : sink_(sink) {}

    void report(const Finding& finding) override {
        const std::string text = format_finding(name, finding);
        (void)sink_.write_all(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }

    std::string name;  // of the file being checked, as findings show it

  private:
    ByteSink& sink_;
};

struct Opened {
    platform::Opening opening;
    bool from_standard_input;
    std::string failure_name;  // the file as messages name it
    std::string finding_name;  // and as findings do
};

Opened open_listing(const std::string& file) {
    const bool from_standard_input = file == "-";
    return {from_standard_input ? platform::Opening{platform::standard_input()}
                                : platform::open_input_file(file.c_str()),
            from_standard_input, from_standard_input ? "standard input" : file,
            from_standard_input ? "<stdin>" : file};
}

// Checks every file and writes the summary; whether a file could not be read.
bool check_files(const std::vector<std::string>& files, CheckedOutput& standard_output,
                 ByteSink& standard_error, CheckTotals& sum) {
    FindingPrinter printer(standard_output);
    bool failed = false;
    for (const std::string& file : files) {
        const Opened opened = open_listing(file);
        if (opened.opening.error) {
            report_failure(standard_error, program, opened.failure_name, opened.opening.error);
            failed = true;
            continue;
        }
        if (const auto refusal = standard_output_refusal(opened.opening.file)) {
            // Its findings would be read back as more lines to check, without end.
            report_failure(standard_error, program, opened.failure_name, *refusal);
            if (!opened.from_standard_input) {
                (void)platform::close(opened.opening.file);
            }
            failed = true;
            continue;
        }
        printer.name = opened.finding_name;
        FileSource source(opened.opening.file);
        const CheckTotals totals = check_listing(
            source,
            platform::input_kind(opened.opening.file) == platform::InputKind::character_device,
            printer);
        if (!opened.from_standard_input) {
            (void)platform::close(opened.opening.file);
        }
        add_totals(sum, totals);
        if (totals.read_error) {
            report_failure(standard_error, program, opened.failure_name, totals.read_error);
            failed = true;
        }
    }
    return failed;
}

// Repairs one listing, read whole before anything is written, and writes it or the diff of its
// repairs; then checks the repaired listing, with its findings on standard error. Whether the
// file could not be read.
bool repair_file(const CommandLine& command, CheckedOutput& standard_output,
                 ByteSink& standard_error, CheckTotals& totals, std::uint64_t& repairs) {
    const Opened opened = open_listing(command.files.front());
    if (opened.opening.error) {
        report_failure(standard_error, program, opened.failure_name, opened.opening.error);
        return true;
    }
    // Its repair would be written over it, or after it as a second copy.
    const std::optional<std::string> refusal = standard_output_refusal(opened.opening.file);
    std::string listing;
    const SystemError read_error =
        refusal ? SystemError() : read_whole(opened.opening.file, listing);
    if (!opened.from_standard_input) {
        (void)platform::close(opened.opening.file);
    }
    if (refusal || read_error) {
        report_failure(standard_error, program, opened.failure_name,
                       refusal ? *refusal : read_error.text());
        return true;
    }
    const RepairedListing repaired = repair_listing(listing);
    repairs = repaired.repairs;
    standard_output.write(command.action == CommandLine::fix
                              ? repaired.text
                              : unified_diff(listing, repaired.text, opened.finding_name));
    FindingPrinter printer(standard_error);
    printer.name = opened.finding_name;
    MemorySource source(repaired.text);
    totals = check_listing(source, false, printer);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine command = parse_command_line(platform::arguments(argc, argv));
    // Findings are text for a person, as messages are: a console shows a name beyond ASCII right.
    // A repaired listing or its diff is the listing's own bytes, written as they are.
    const bool repairs_listing =
        command.action == CommandLine::fix || command.action == CommandLine::diff;
    FileSink standard_output_file(platform::standard_output(), !repairs_listing);
    FileSink standard_error(platform::standard_error(), true);
    CheckedOutput standard_output(standard_output_file);

    CheckTotals sum;
    std::optional<std::uint64_t> repairs;
    bool failed = false;
    switch (command.action) {
        case CommandLine::help:
            standard_output.write(std::string(usage_text) + '\n' + description_text + '\n');
            break;
        case CommandLine::version:
            standard_output.write(std::string(program) + " " QUORBEL_VERSION "\n");
            break;
        case CommandLine::usage_error:
            report_text(standard_error,
                        std::string(program) + ": " + command.problem + '\n' + usage_text + '\n');
            return static_cast<int>(CheckStatus::usage);
        case CommandLine::check:
            failed = check_files(command.files, standard_output, standard_error, sum);
            break;
        case CommandLine::fix:
        case CommandLine::diff:
            repairs = 0;
            failed = repair_file(command, standard_output, standard_error, sum, *repairs);
            break;
        case CommandLine::in_place: {
            const InPlaceTotals repaired = repair_in_place(command.files, standard_error, program);
            sum = repaired.totals;
            repairs = repaired.repairs;
            failed = repaired.failed;
            break;
        }
    }

    const SystemError output_error = standard_output.finish();
    if (output_error) {
        report_failure(standard_error, program, "standard output", output_error);
        failed = true;
    }
    if (command.action == CommandLine::check || repairs) {
        report_text(standard_error, format_summary(sum, command.files.size(), repairs));
    }
    if (failed) {
        return static_cast<int>(CheckStatus::unreadable);
    }
    if (sum.errors > 0) {
        return static_cast<int>(CheckStatus::errors);
    }
    return static_cast<int>(sum.warnings > 0 ? CheckStatus::warnings : CheckStatus::clean);
}
