// quorbel-check [FILE...]: reports every place where a DATA listing gives quorbel other bytes
// than it seems to, one finding a line on standard output, and a summary on standard error.
// quorbel-check --fix [FILE] writes the listing repaired on standard output instead, and --diff
// the repairs as a unified diff, and --in-place FILE... makes the repairs in each file itself;
// the findings that remain then go to standard error.
// quorbel-check --data-lines [FILE] writes a whole BASIC program's DATA statements as a listing,
// its findings on standard error.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "checker/check_status.h"
#include "checker/command_line.h"
#include "checker/data_lines.h"
#include "checker/finding.h"
#include "checker/in_place_repair.h"
#include "checker/listing_check.h"
#include "checker/listing_repair.h"
#include "checker/memory_source.h"
#include "checker/summary.h"
#include "checker/unified_diff.h"
#include "checker/whole_file.h"
#include "platform/system.h"
#include "streams/checked_output.h"
#include "streams/diagnostics.h"
#include "streams/named_input.h"
#include "streams/stream_seams.h"

namespace {

using namespace quorbel;

constexpr const char* program = "quorbel-check";

// Writes each finding as soon as it is found: to standard output, or after a repair to standard
// error, whose sink keeps or drops a failure as it does for every write.
class FindingPrinter final : public FindingSink {
  public:
    explicit FindingPrinter(ByteSink& sink) : sink_(sink) {}

    void report(const Finding& finding) override {
        const std::string text = format_finding(name, finding);
        // Standard output keeps its failure for the run's end; standard error has none to report.
        (void)sink_.write_all(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }

    std::string name;  // of the file being checked, as findings show it

  private:
    ByteSink& sink_;
};

// The file as the command line names it: empty for standard input.
std::string file_name(const NamedInput& input) {
    return input.is_standard_input() ? "" : input.name();
}

// Checks every file and writes the summary; whether a file could not be read.
bool check_files(const std::vector<std::string>& files, CheckedOutput& standard_output,
                 ByteSink& standard_error, CheckTotals& sum) {
    FindingPrinter printer(standard_output);
    bool failed = false;
    for (const std::string& file : files) {
        const NamedInput input(file, program, standard_error);
        if (!input.is_open()) {
            failed = true;
            continue;
        }
        printer.name = finding_name(file_name(input));
        FileSource source(input.file());
        const CheckTotals totals =
            check_listing(source, source_kind(input.file()), printer, file_name(input));
        add_totals(sum, totals);
        if (totals.read_error) {
            report_failure(standard_error, program, input.name(), totals.read_error);
            failed = true;
        }
    }
    return failed;
}

// The whole listing that `file` names, and in `name` the file as file_name gives it; nothing
// when it could not be read, which has then been reported.
std::optional<std::string> read_listing(const std::string& file, ByteSink& standard_error,
                                        std::string& name) {
    const NamedInput input(file, program, standard_error);
    if (!input.is_open()) {
        return std::nullopt;
    }
    name = file_name(input);
    std::string listing;
    if (const SystemError error = read_whole(input.file(), listing)) {
        report_failure(standard_error, program, input.name(), error);
        return std::nullopt;
    }
    return listing;
}

// Repairs one listing, read whole and closed before anything is written, and writes it or the
// diff of its repairs; then checks the repaired listing, with its findings on standard error.
// Whether the file could not be read.
bool repair_file(const CommandLine& command, CheckedOutput& standard_output,
                 ByteSink& standard_error, CheckTotals& totals, std::uint64_t& repairs) {
    std::string file;
    const std::optional<std::string> listing =
        read_listing(command.files.front(), standard_error, file);
    if (!listing) {
        return true;
    }
    const std::string name = finding_name(file);
    const RepairedListing repaired = repair_listing(*listing);
    repairs = repaired.repairs;
    standard_output.write(command.action == CommandLine::fix
                              ? repaired.text
                              : unified_diff(*listing, repaired.text, name));
    FindingPrinter printer(standard_error);
    printer.name = name;
    MemorySource source(repaired.text);
    totals = check_listing(source, SourceKind::file_or_pipe, printer, file);
    return false;
}

// Writes the DATA statements of one whole BASIC program, read whole and closed before anything
// is written, as a listing, with the findings on standard error. Whether the file could not be
// read.
bool write_data_lines(const CommandLine& command, CheckedOutput& standard_output,
                      ByteSink& standard_error, CheckTotals& totals) {
    std::string file;
    const std::optional<std::string> program_text =
        read_listing(command.files.front(), standard_error, file);
    if (!program_text) {
        return true;
    }
    FindingPrinter printer(standard_error);
    printer.name = finding_name(file);
    const DataLines written = data_lines(*program_text, printer);
    standard_output.write(written.listing);
    totals = written.totals;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine command = parse_command_line(platform::arguments(argc, argv));
    // Findings are text for a person, as messages are: a console shows a name beyond ASCII right.
    // A repaired listing, its diff and a program's DATA lines are the file's own bytes, written
    // as they are.
    const bool writes_listing = command.action == CommandLine::fix ||
                                command.action == CommandLine::diff ||
                                command.action == CommandLine::data_lines;
    FileSink standard_output_file(platform::standard_output(),
                                  writes_listing ? Content::bytes : Content::text);
    FileSink standard_error(platform::standard_error(), Content::text);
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
        case CommandLine::data_lines:
            failed = write_data_lines(command, standard_output, standard_error, sum);
            break;
    }

    const SystemError output_error = standard_output.finish();
    if (output_error) {
        report_failure(standard_error, program, "standard output", output_error);
        failed = true;
    }
    if (command.action == CommandLine::check || command.action == CommandLine::data_lines ||
        repairs) {
        report_text(standard_error, format_summary(sum, command.files.size(), repairs));
    }
    if (failed) {
        return static_cast<int>(CheckStatus::unreadable);
    }
    return static_cast<int>(status_of_findings(sum));
}
