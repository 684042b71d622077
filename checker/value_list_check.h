// check_value_list finds, in the value list of one DATA statement, every place where quorbel gives
// other bytes than the text seems to say: a number with a leading 0 read otherwise than in
// decimal, and the text at which the list ends before its statement does. Each goes to `warn`.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace quorbel {

// Takes a warning and the byte of the line that it stands at.
using ValueWarning = std::function<void(const char* at, std::string message)>;

// What a `:` after the list opens. In a listing, quorbel reads one statement a line, so a second
// DATA there gives no bytes; in a whole program, every DATA statement is read.
enum class StatementsRead { first_only, all };

// `keyword` is where the statement's DATA stands and `values` the first byte after it, in a
// NUL-terminated line; the list ends where next_data_byte yields no value. The count of the
// values that the list gives.
std::size_t check_value_list(const char* keyword, const char* values, StatementsRead read,
                             const ValueWarning& warn);

}  // namespace quorbel
