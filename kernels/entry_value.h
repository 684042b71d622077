// The common entry of a value list, which the kernels take whole: one to three decimal digits
// (the first not 0 unless it is alone), a 0 and one to three octal digits, or 0x or 0X and one or
// two hexadecimal digits, with a value of at most 255. Its value is read from the word of its at
// most four bytes, for find_entries, which knows where each entry ends and what opens it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "listing/digit_values.h"

namespace quorbel {

inline constexpr std::uint32_t not_an_entry_value = 0x100;

// The forms of an entry whose digits are weighed alike, by its first bytes.
enum EntryForm : std::size_t {
    decimal_form,  // a digit other than 0, or 0 alone
    octal_form,    // 0 and more digits
};

// What the value of the digits of an entry's word is found by, once each byte holds its digit
// value (the prefix 0 holds 0) and the digits end in the last byte, with zero bytes ahead of them.
struct FormConstants {
    // The greatest digits of a value of at most 255, the first in the high byte: digit strings
    // of the same length compare as these words do.
    std::uint32_t greatest;
    // base^2, base and 1 in bytes 2, 1 and 0: the product's byte 3 gathers each digit times its
    // weight, the last digit times 1. No lower byte's sum reaches 256 (at most 9 + 10 * 9), so
    // none carries into byte 3; what the product holds above it is dropped.
    std::uint32_t weights;
};

inline constexpr FormConstants form_constants[] = {
    {0x00020505U, 0x00640A01U},
    {0x00030707U, 0x00400801U},
};

// The value of the digits in `aligned`, one a byte, of an entry of the form `form`: the last
// digit in the high byte and zero bytes ahead of the first. More than 255 when the value exceeds
// 255.
inline std::uint32_t digits_value(std::uint32_t aligned, std::size_t form) {
    const FormConstants& constants = form_constants[form];
    // A decimal entry of four digits has a nonzero first byte, greater than any of `greatest`.
    const bool at_most_255 = __builtin_bswap32(aligned) <= constants.greatest;
    return at_most_255 ? (aligned * constants.weights) >> 24 : not_an_entry_value;
}

// The value of an entry of `length` bytes, 2 to 4, that a 0 opens, from its word: what
// common_entry_value gives for it, for a caller that knows only that no byte of it is a control.
inline std::uint32_t zero_entry_value(std::uint32_t word, std::size_t length) {
    if (length >= 3 && (word >> 8 & 0xDF) == 'X') {
        // 0x and one or two hexadecimal digits, each of a value below 16.
        const std::uint32_t last = digit_value(static_cast<char>(word >> (8 * (length - 1))));
        const std::uint32_t first = length == 4 ? digit_value(static_cast<char>(word >> 16)) : 0;
        return (first | last) < 16 ? first * 16 + last : not_an_entry_value;
    }
    // 0 and octal digits: a byte XOR '0' is below 8 exactly when the byte is one of 0 to 7. The
    // bytes after the entry drop out when the digits are moved up.
    const std::uint32_t digits = (word ^ 0x30303030U) << (8 * (4 - length));
    return (digits & 0xF8F8F8F8U) == 0 ? digits_value(digits, octal_form) : not_an_entry_value;
}

// The value of a decimal entry of one to three digits, from its word, or more than 255; the
// caller knows that its bytes are digits and that the first is not 0 unless it is alone. Taking
// '0' from each byte borrows only at a byte below '0', which stands after the digits and drops
// out with the other bytes after the entry.
inline std::uint32_t decimal_value(std::uint32_t word, std::size_t length) {
    return digits_value((word - 0x30303030U) << (8 * (4 - length)), decimal_form);
}

}  // namespace quorbel
