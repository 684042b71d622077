#include "checker/command_line.h"

#include "streams/shown_bytes.h"

namespace quorbel {

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
    CommandLine command;
    bool options_ended = false;
    bool data_lines = false;
    // --data-lines given with --fix or --diff.
    bool data_lines_too = false;
    for (const std::string& argument : arguments) {
        if (options_ended || argument == "-" || argument.empty() || argument[0] != '-') {
            command.files.push_back(argument);
        } else if (argument == "--") {
            options_ended = true;
        } else if (argument == "-h" || argument == "--help") {
            return {CommandLine::help, {}, {}};
        } else if (argument == "--version") {
            return {CommandLine::version, {}, {}};
        } else if (argument == "--fix" || argument == "--diff") {
            if (command.action != CommandLine::diff) {
                command.action = argument == "--fix" ? CommandLine::fix : CommandLine::diff;
            }
            data_lines_too = data_lines_too || data_lines;
        } else if (argument == "--data-lines") {
            data_lines = true;
            data_lines_too = data_lines_too || command.action != CommandLine::check;
        } else {
            return {CommandLine::usage_error, {}, "unknown option " + shown_argument(argument)};
        }
    }
    if (data_lines_too) {
        return {CommandLine::usage_error, {}, "--data-lines takes no --fix or --diff"};
    }
    if (data_lines) {
        command.action = CommandLine::data_lines;
        if (command.files.size() > 1) {
            return {CommandLine::usage_error, {}, "--data-lines reads one program"};
        }
    }
    if (command.action != CommandLine::check && command.files.size() > 1) {
        return {CommandLine::usage_error,
                {},
                std::string(command.action == CommandLine::fix ? "--fix" : "--diff") +
                    " repairs one file"};
    }
    if (command.files.empty()) {
        command.files.emplace_back("-");
    }
    return command;
}

}  // namespace quorbel
