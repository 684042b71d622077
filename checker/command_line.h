// The command line of quorbel-check: the options --fix, --diff, -h, --help and --version, "--" to
// end them, and the files to check, where "-" and no file at all stand for standard input; --fix
// and --diff take at most one.
#pragma once

#include <string>
#include <vector>

namespace quorbel {

struct CommandLine {
    enum Action {
        check,
        fix,   // write the listing repaired
        diff,  // write the repairs as a unified diff
        help,
        version,
        usage_error,
    } action = check;
    std::vector<std::string> files;  // at least one; "-" is standard input
    std::string problem;             // for a usage error: what is wrong, for the message
};

// `arguments` follow the program's name. Options may stand before, between or after the files, up
// to "--"; the first help or version option, or the first unknown one, decides, and --diff
// outranks --fix.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

inline constexpr const char* usage_text =
    "usage: quorbel-check [-h | --help | --version] [--fix | --diff] [FILE...]";
inline constexpr const char* description_text =
    "Show every place where a DATA listing gives quorbel other bytes than it seems to.\n"
    "--fix writes the one listing repaired where a repair has one clear meaning, and --diff\n"
    "writes those repairs as a unified diff.";

}  // namespace quorbel
