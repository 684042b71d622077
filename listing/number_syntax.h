// The part of the number syntax that parse_unsigned and number_extent share, so that it is
// written once: the prefix before the digits (whitespace, at most one sign, then 0x or 0X for
// hexadecimal or a leading 0 for octal). The digits' values are in listing/digit_values.h.
#pragma once

#include <cstdint>

#include "listing/whitespace.h"

namespace quorbel {

struct NumberPrefix {
    const char* start;   // after the whitespace: the sign, or else the first digit or the 0x
    bool negative;       // a minus sign stands at `start`
    std::uint32_t base;  // 8, 10 or 16
    const char* digits;  // the first digit: after the sign and any 0x, at the 0 of an octal one
};

// The prefix of the number at `position`, read up to its digits; there may be none after it.
constexpr NumberPrefix read_number_prefix(const char* position) {
    const char* const start = skip_whitespace(position);
    const char* p = start;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        return {start, negative, 16, p + 2};
    }
    return {start, negative, p[0] == '0' ? 8U : 10U, p};
}

}  // namespace quorbel
