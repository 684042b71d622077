// How the programs' messages show bytes that come from outside, such as file names and listing
// text: printable ASCII as it is, a backslash as \\, and every other byte as \xNN in lower-case
// hexadecimal. So no shown text can move the cursor, clear the screen or end a message's line,
// and two different byte strings never show alike.
#pragma once

#include <string>
#include <string_view>

#include "platform/system.h"

namespace quorbel {

// With `utf8_characters`, the printable characters of valid UTF-8 (from U+00A0 up) are shown as
// they are too; without it, every byte from 0x80 up is shown as \xNN. With `backslash_as_is`, a
// backslash stands as it is, for text in which no escape can stand.
std::string shown_bytes(std::string_view bytes, bool utf8_characters, bool backslash_as_is = false);

// A file name, which on every system the programs run on is meant as UTF-8. Where a backslash
// separates a path's parts, no name holds a control byte, so none is shown escaped there and the
// separator stands as it is.
inline std::string shown_name(std::string_view name) {
    return shown_bytes(name, true, platform::backslash_separates_paths());
}

// Text from the command line that is no file name, such as an option and its value: escaped on
// every system, since it may hold any byte.
inline std::string shown_argument(std::string_view argument) {
    return shown_bytes(argument, true);
}

}  // namespace quorbel
