// The statuses the program ends with; scripts rely on each number keeping its meaning.
#pragma once

namespace quorbel {

enum class ExitStatus : int {
    converted = 0,        // the input ended and every byte reached the output file
    usage = 1,            // not exactly one argument
    out_of_order = 2,     // a line number not greater than the one before
    missing_keyword = 3,  // no DATA after a line number
    io_failure = 4,       // the output file or standard input failed
};

}  // namespace quorbel
