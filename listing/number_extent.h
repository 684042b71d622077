// number_extent finds, in a NUL-terminated text, the parts of the number that parse_unsigned reads
// at `position`: where it starts after whitespace, where its digits start, where they end (also
// when the value overflows) and its base. No heap, no exceptions, no state.
#pragma once

#include <cstdint>

namespace quorbel {

struct NumberExtent {
    const char* start;   // the sign, or else the first digit or the 0x; nullptr for no number
    const char* digits;  // the first digit, after the sign and any 0x; the 0 of an octal one
    const char* end;     // just past the last digit of its base
    std::uint32_t base;  // 8, 10 or 16
};

// For text that holds no number (as for parse_unsigned, a sign or 0x with no digit after it),
// all three positions are nullptr and the base is 0.
NumberExtent number_extent(const char* position);

}  // namespace quorbel
