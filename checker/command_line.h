// The command line of quorbel-check: the options -h, --help and --version, "--" to end them, and
// the files to check, where "-" and no file at all stand for standard input.
#pragma once

#include <string>
#include <vector>

namespace quorbel {

struct CommandLine {
    enum Action { check, help, version, usage_error } action = check;
    std::vector<std::string> files;  // at least one; "-" is standard input
    std::string problem;             // for a usage error: what is wrong, for the message
};

// `arguments` follow the program's name. Options may stand before, between or after the files, up
// to "--"; the first help or version option, or the first unknown one, decides.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

inline constexpr const char* usage_text =
    "usage: quorbel-check [-h | --help | --version] [FILE...]";
inline constexpr const char* description_text =
    "Show every place where a DATA listing gives quorbel other bytes than it seems to.";

}  // namespace quorbel
