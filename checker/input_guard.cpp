#include "checker/input_guard.h"

namespace quorbel {

// A shell empties the file of `> f` before the program starts, so standard output's own file
// found empty is most likely a listing already lost; `>> f` leaves it whole.
std::optional<std::string> standard_output_refusal(platform::File listing) {
    if (!platform::same_regular_file(listing, platform::standard_output())) {
        return std::nullopt;
    }
    if (platform::bytes_left_in_file(listing) == 0U) {
        return "input file is standard output, which the shell has already emptied";
    }
    return "input file is standard output";
}

}  // namespace quorbel
