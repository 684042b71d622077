// quorbel-list [OPTIONS] [FILE | -]: writes on standard output a DATA listing that quorbel turns
// back into exactly the bytes of FILE, or of standard input.

#include <cstdint>
#include <string>

#include "lister/command_line.h"
#include "lister/list_status.h"
#include "lister/listing_writer.h"
#include "platform/system.h"
#include "streams/checked_output.h"
#include "streams/diagnostics.h"
#include "streams/named_input.h"
#include "streams/stream_seams.h"

namespace {

using namespace quorbel;

constexpr const char* program = "quorbel-list";

// Lists the file; the status and the message of a failure, but for one of standard output,
// which `standard_output` keeps.
ListStatus list_file(const ListCommand& command, CheckedOutput& standard_output,
                     ByteSink& standard_error) {
    const NamedInput input(command.file, program, standard_error);
    if (!input.is_open()) {
        return ListStatus::unreadable;
    }
    const std::string& name = input.name();
    FileSource source(input.file());
    const ListingResult result = write_listing(source, platform::bytes_left_in_file(input.file()),
                                               standard_output, command.form);
    switch (result.outcome) {
        case ListingResult::written:
            return ListStatus::listed;
        case ListingResult::too_many_lines:
            report_failure(standard_error, program, name, too_many_lines(result, command.form));
            return ListStatus::refused;
        case ListingResult::read_failed:
            report_failure(standard_error, program, name, result.error);
            return ListStatus::unreadable;
        case ListingResult::write_failed:
            return ListStatus::unreadable;
    }
    return ListStatus::unreadable;
}

}  // namespace

int main(int argc, char** argv) {
    FileSink standard_output_file(platform::standard_output());
    CheckedOutput standard_output(standard_output_file);
    FileSink standard_error(platform::standard_error(), Content::text);

    const ListCommand command = parse_list_command_line(platform::arguments(argc, argv));
    ListStatus status = ListStatus::listed;
    switch (command.action) {
        case ListCommand::usage_error:
            report_text(standard_error, std::string(program) + ": " + command.problem + '\n' +
                                            list_usage_text + '\n');
            return static_cast<int>(ListStatus::usage);
        case ListCommand::refused:
            report_text(standard_error, std::string(program) + ": " + command.problem + '\n');
            return static_cast<int>(ListStatus::refused);
        case ListCommand::help:
            standard_output.write(std::string(list_usage_text) + '\n' + list_help_text());
            break;
        case ListCommand::version:
            standard_output.write(std::string(program) + " " QUORBEL_VERSION "\n");
            break;
        case ListCommand::list:
            status = list_file(command, standard_output, standard_error);
            break;
    }

    if (const SystemError output_error = standard_output.finish()) {
        report_failure(standard_error, program, "standard output", output_error);
        return static_cast<int>(ListStatus::unreadable);
    }
    return static_cast<int>(status);
}
