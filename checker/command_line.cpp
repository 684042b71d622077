/*
 * Walks the arguments once from left to right, gathering files and flags, and settles conflicts
 * after the walk, since an option may stand on either side of the one it conflicts with. Help,
 * version and an unknown option return from inside the walk, so they win over conflicts among the
 * arguments before them. After the walk the order of the tests matters: each relies on the
 * combinations ruled out above it.
 */
#include "checker/command_line.h"

#include <algorithm>

#include "streams/shown_bytes.h"

namespace quorbel {

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
    CommandLine command;
    bool in_place = false;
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
            // Once --diff is set it stays: both "--fix --diff" and "--diff --fix" end as diff.
            if (command.action != CommandLine::diff) {
                command.action = argument == "--fix" ? CommandLine::fix : CommandLine::diff;
            }
            // Catches --data-lines standing before this option; the branch below catches it
            // standing after.
            data_lines_too = data_lines_too || data_lines;
        } else if (argument == "--data-lines") {
            data_lines = true;
            data_lines_too = data_lines_too || command.action != CommandLine::check;
        } else if (argument == "-i" || argument == "--in-place") {
            in_place = true;
        } else {
            return {CommandLine::usage_error, {}, "unknown option " + shown_argument(argument)};
        }
    }
    if (data_lines_too) {
        return {CommandLine::usage_error, {}, "--data-lines takes no --fix or --diff"};
    }
    // Also yields "--diff" for a plain check, but the messages that use it are built after a test
    // that rules that out.
    const char* const other = data_lines                           ? "--data-lines"
                              : command.action == CommandLine::fix ? "--fix"
                                                                   : "--diff";
    if (in_place) {
        if (data_lines || command.action != CommandLine::check) {
            return {CommandLine::usage_error,
                    {},
                    "--in-place and " + std::string(other) + " cannot be given together"};
        }
        if (command.files.empty()) {
            return {CommandLine::usage_error, {}, "--in-place needs the files to repair"};
        }
        if (std::find(command.files.begin(), command.files.end(), "-") != command.files.end()) {
            return {CommandLine::usage_error, {}, "--in-place repairs files, not standard input"};
        }
        // Set this late because the conflict test above needs the action still to be check.
        command.action = CommandLine::in_place;
        return command;
    }
    if (data_lines) {
        command.action = CommandLine::data_lines;
        if (command.files.size() > 1) {
            return {CommandLine::usage_error, {}, "--data-lines reads one program"};
        }
    }
    if (command.action != CommandLine::check && command.files.size() > 1) {
        return {CommandLine::usage_error, {}, std::string(other) + " repairs one file"};
    }
    // Must follow the --in-place tests, or a missing file name there would turn into standard
    // input.
    if (command.files.empty()) {
        command.files.emplace_back("-");
    }
    return command;
}

}  // namespace quorbel
