// The command line of quorbel-list: the options that set the listing's form, -h, --help and
// --version, "--" to end the options, and at most one file, where "-" and no file at all stand
// for standard input.
#pragma once

#include <string>
#include <vector>

#include "lister/listing_form.h"

namespace quorbel {

struct ListCommand {
    enum Action {
        list,
        help,
        version,
        usage_error,  // an unknown option, an option without its value, or a second file
        refused,      // an option's value that the listing cannot take
    } action = list;
    ListingForm form;
    std::string file = "-";
    std::string problem;  // for a usage error or a refusal: what is wrong, for the message
};

// `arguments` follow the program's name. An option's value is the next argument, or follows a
// long option's "="; options may stand before or after the file, up to "--". The first help or
// version option, or the first argument that cannot be taken, decides.
ListCommand parse_list_command_line(const std::vector<std::string>& arguments);

inline constexpr const char* list_usage_text =
    "usage: quorbel-list [-h | --help | --version] [-s N] [-i N] [-n N] [-b dec|hex|oct] [-l] "
    "[-c] [-z] [FILE | -]";

// The lines after the usage line that --help writes.
inline constexpr const char* list_help_text =
    "Write a DATA listing that quorbel turns back into the bytes of FILE or standard input.\n"
    "  -s, --start N       the first line number, 1 to 2147483647 (10)\n"
    "  -i, --step N        how much each line number adds, 1 to 2147483647 (10)\n"
    "  -n, --per-line N    values per line, at most 120 in decimal and 96 in hex or octal (8)\n"
    "  -b, --base BASE     dec, hex for 0x0F or oct for 017 (dec)\n"
    "  -l, --lower         the keyword as data, not DATA\n"
    "  -c, --crlf          lines end with CR LF, not LF\n"
    "  -z, --end-byte      a byte 0x1A after the last line\n";

}  // namespace quorbel
