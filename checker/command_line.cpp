#include "checker/command_line.h"

namespace quorbel {

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine command;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (options_ended || argument == "-" || argument.empty() || argument[0] != '-') {
            command.files.push_back(argument);
        } else if (argument == "--") {
            options_ended = true;
        } else if (argument == "-h" || argument == "--help") {
            return {CommandLine::help, {}, {}};
        } else if (argument == "--version") {
            return {CommandLine::version, {}, {}};
        } else {
            return {CommandLine::usage_error, {}, "unknown option " + argument};
        }
    }
    if (command.files.empty()) {
        command.files.emplace_back("-");
    }
    return command;
}

}  // namespace quorbel
