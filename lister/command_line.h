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
std::string list_help_text();

}  // namespace quorbel
