// The statuses quorbel-list ends with, documented in its manual; scripts rely on each number
// keeping its meaning.
#pragma once

namespace quorbel {

enum class ListStatus : int {
    listed = 0,      // the whole listing was written
    refused = 1,     // an option's value, or line numbers that would pass the largest
    unreadable = 4,  // the file could not be read, or standard output could not be written
    usage = 64,      // an unknown option, an option without its value, a second file
};

}  // namespace quorbel
