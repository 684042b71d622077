// How the programs' messages show bytes that come from outside, such as file names and listing
// text: printable ASCII as it is, a backslash as \\, and every other byte as \xNN in lower-case
// hexadecimal. So no shown text can move the cursor, clear the screen or end a message's line,
// and two different byte strings never show alike.
#pragma once

#include <string>
#include <string_view>

#include "platform/system.h"

namespace quorbel {

// What the bytes from 0x80 up show as: each as \xNN, or the printable characters of valid UTF-8
// (from U+00A0 up) as they are and every other such byte as \xNN.
enum class NonAscii { escaped, utf8_characters };

// A backslash shows as \\, or as it is, for text in which no escape can stand.
enum class Backslash { escaped, as_is };

std::string shown_bytes(std::string_view bytes, NonAscii non_ascii,
                        Backslash backslash = Backslash::escaped);

// A file name, which on every system the programs run on is meant as UTF-8. Where a backslash
// separates a path's parts, no name holds a control byte, so none is shown escaped there and the
// separator stands as it is.
inline std::string shown_name(std::string_view name) {
    return shown_bytes(
        name, NonAscii::utf8_characters,
        platform::backslash_separates_paths() ? Backslash::as_is : Backslash::escaped);
}

// Text from the command line that is no file name, such as an option and its value: escaped on
// every system, since it may hold any byte.
inline std::string shown_argument(std::string_view argument) {
    return shown_bytes(argument, NonAscii::utf8_characters);
}

}  // namespace quorbel
