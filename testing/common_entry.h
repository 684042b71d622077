// common_entry_value reads the common entry of a value list (kernels/entry_value.h) digit by
// digit, in the plainest way: the definition that the kernels' word arithmetic and the entries
// they take whole are tested against.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/entry_value.h"
#include "listing/digit_values.h"

namespace quorbel::testing {

// The value that parse_unsigned reads from the `length` bytes at `entry`, ending right after
// them, when they are a common entry; more than 255 for any other entry.
inline std::uint32_t common_entry_value(const char* entry, std::size_t length) {
    if (length < 1 || length > 4) {
        return not_an_entry_value;
    }
    const bool leading_zero = entry[0] == '0';
    const bool hexadecimal = leading_zero && length >= 3 && (entry[1] == 'x' || entry[1] == 'X');
    const std::uint32_t base = hexadecimal ? 16 : leading_zero ? 8 : 10;
    std::uint32_t value = 0;
    for (std::size_t i = hexadecimal ? 2 : 0; i < length; ++i) {
        const std::uint32_t digit = digit_value(entry[i]);
        if (digit >= base) {
            return not_an_entry_value;
        }
        value = value * base + digit;
    }
    return value <= 0xFF ? value : not_an_entry_value;
}

}  // namespace quorbel::testing
