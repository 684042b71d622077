// The one form of message that every program writes on standard error: "PROGRAM: NAME: REASON"
// and a line feed, where NAME is shown as shown_name shows it (streams/shown_bytes.h) and REASON is
// the system's text for a failure or one of the program's own. Like the echo, what goes to
// standard error has its own write failures unreported: there is nowhere left to report them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "streams/stream_seams.h"

namespace quorbel {

// An empty `name`, which no file has, is said as such: "PROGRAM: the file name is empty".
void report_failure(ByteSink& standard_error, std::string_view program, std::string_view name,
                    std::string_view reason);

void report_failure(ByteSink& standard_error, std::string_view program, std::string_view name,
                    SystemError error);

// `count` and `noun`, with an s for any count but 1: "1 line", "2 lines".
std::string count_of(std::uint64_t count, std::string_view noun);

// A byte as messages name it: 0x and two upper-case hexadecimal digits, such as 0x1A.
std::string byte_name(char byte);

// Writes `text` to standard error as it is, unreported as a message is: what goes beside the
// messages, such as a usage line or a summary.
void report_text(ByteSink& standard_error, std::string_view text);

}  // namespace quorbel
