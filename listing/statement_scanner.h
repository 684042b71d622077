// The meaning of one NUL-terminated listing line, as positions in it. line_is_blank is true when
// the line holds only whitespace. match_data_keyword passes spaces (0x20 only) and the keyword
// DATA in any case, returning the position after it, or nullptr when the keyword is not there.
//
// next_data_byte passes spaces, reads one value of 0 to 255 and the spaces and the one comma
// after it, stores the value in `byte` and returns where the next value may start; it returns
// nullptr, leaving `byte` alone, when no such value stands there: no number, a number too large
// for 32 bits, or one above 255. No heap, no exceptions, no state.
#pragma once

#include <cstdint>

#include "listing/whitespace.h"

namespace quorbel {

inline bool line_is_blank(const char* line) {
    return *skip_whitespace(line) == '\0';
}

inline const char* match_data_keyword(const char* position) {
    const char* const p = skip_spaces(position);
    // The terminating NUL matches no letter, so the comparison never passes the end of the text.
    if (is_letter(p[0], 'd') && is_letter(p[1], 'a') && is_letter(p[2], 't') &&
        is_letter(p[3], 'a')) {
        return p + 4;
    }
    return nullptr;
}

const char* next_data_byte(std::uint8_t& byte, const char* position);

}  // namespace quorbel
