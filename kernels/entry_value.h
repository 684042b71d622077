// entry_value reads the common entry of a value list, whose length the caller knows: at most four
// bytes of decimal digits (the first not 0 unless it is alone), of octal ones after a 0, or of
// hexadecimal ones after 0x or 0X, with a value of at most 255. For such an entry it returns the
// value that parse_unsigned reads from it, ending right after it; for any other entry, more
// than 255. Needs the four bytes from `entry` on to be readable. No heap, no exceptions, no state.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "listing/digit_values.h"

namespace quorbel {

inline constexpr std::uint32_t not_an_entry_value = 0x100;

// The four bytes from `at` on, the first in the low byte, whatever the machine's byte order.
inline std::uint32_t little_endian_word(const char* at) {
    std::uint32_t word = 0;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap32(word);
    }
    return word;
}

// Which base an entry has and how many digits it has follow no pattern a branch could predict,
// so both are found with arithmetic, and the digits are read from fixed offsets. An octal
// entry's leading 0 is read as a digit of its own, which changes no value.
inline std::uint32_t entry_value(const char* entry, std::size_t length) {
    if (length - 1 > 3) {
        return not_an_entry_value;
    }
    const std::uint32_t word = little_endian_word(entry);
    const auto leading_zero = static_cast<std::uint32_t>((word & 0xFFU) == '0');
    const std::uint32_t hexadecimal =
        leading_zero & static_cast<std::uint32_t>((((word >> 8) & 0xFFU) | 0x20U) == 'x') &
        static_cast<std::uint32_t>(length >= 3);
    const std::uint32_t base = 10 - 2 * leading_zero + 8 * hexadecimal;
    const auto digit_count = static_cast<std::uint32_t>(length) - 2 * hexadecimal;

    // The digit values of the four bytes, one a byte, moved so that the entry's digits end in
    // the last byte with zero bytes ahead of them; the prefix and what follows drop out.
    const std::uint32_t values = std::uint32_t{digit_values[word & 0xFFU]} |
                                 std::uint32_t{digit_values[(word >> 8) & 0xFFU]} << 8 |
                                 std::uint32_t{digit_values[(word >> 16) & 0xFFU]} << 16 |
                                 std::uint32_t{digit_values[word >> 24]} << 24;
    const std::uint32_t aligned = (values >> (16 * hexadecimal)) << (8 * (4 - digit_count));
    // A byte keeps its high bit after the subtraction exactly when it is no digit of the base;
    // no byte borrows from the next, each being 0x80 or more.
    const std::uint32_t not_digits = ((aligned | 0x80808080U) - base * 0x01010101U) & 0x80808080U;
    const std::uint32_t value =
        (((aligned & 0xFFU) * base + ((aligned >> 8) & 0xFFU)) * base + ((aligned >> 16) & 0xFFU)) *
            base +
        (aligned >> 24);
    return not_digits == 0 && value <= 0xFF ? value : not_an_entry_value;
}

}  // namespace quorbel
