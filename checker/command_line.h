// The command line of quorbel-check: the options --fix, --diff, --data-lines, -i, --in-place,
// -h, --help and --version, "--" to end them, and the files to check, where "-" and no file at
// all stand for standard input; --fix, --diff and --data-lines take at most one, and --in-place
// one or more named files.
#pragma once

#include <string>
#include <vector>

namespace quorbel {

struct CommandLine {
    enum Action {
        check,
        fix,         // write the listing repaired
        diff,        // write the repairs as a unified diff
        data_lines,  // write a whole BASIC program's DATA statements as a listing
        in_place,    // repair each named file itself
        help,
        version,
        usage_error,
    } action = check;
    std::vector<std::string> files;  // at least one; "-" is standard input
    std::string problem;             // for a usage error: what is wrong, for the message
};

// `arguments` follow the program's name. Options may stand before, between or after the files, up
// to "--"; the first help or version option, or the first unknown one, decides, --diff outranks
// --fix, and --data-lines with either of them is a usage error. --in-place goes with none of the
// three, and not with standard input.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

// The usage, one line for each way to run the program, as the manual's synopsis has them.
inline constexpr const char* usage_text =
    "usage: quorbel-check [FILE...]\n"
    "       quorbel-check --fix | --diff [FILE]\n"
    "       quorbel-check --data-lines [FILE]\n"
    "       quorbel-check -i | --in-place FILE...\n"
    "       quorbel-check -h | --help | --version";
inline constexpr const char* description_text =
    "Show every place where a DATA listing gives quorbel other bytes than it seems to.\n"
    "--fix writes the one listing repaired where a repair has one clear meaning, --diff\n"
    "writes those repairs as a unified diff, and --in-place makes them in each file itself.\n"
    "--data-lines writes the DATA statements of a whole BASIC program as a listing.";

}  // namespace quorbel
