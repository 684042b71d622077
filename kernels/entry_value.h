// entry_value reads the common entry of a value list, whose length the caller knows: at most four
// bytes of decimal digits (the first not 0 unless it is alone), of octal ones after a 0, or of
// hexadecimal ones after 0x or 0X, with a value of at most 255. For such an entry it returns the
// value that parse_unsigned reads from it, ending right after it; for any other entry, more
// than 255. Needs the four bytes from `entry` on to be readable. No heap, no exceptions, no state.
//
// form_value and decimal_value are its arithmetic, for a caller that already knows the entry's
// form and that its bytes are digits: the value reader, which finds both for many entries at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/byte_order.h"
#include "listing/digit_values.h"

namespace quorbel {

inline constexpr std::uint32_t not_an_entry_value = 0x100;

// The forms of an entry, by its first bytes.
enum EntryForm : std::size_t {
    decimal_form,      // a digit other than 0, or 0 alone
    octal_form,        // 0 and more digits
    hexadecimal_form,  // 0x or 0X and one or two digits
};

// What tells the forms apart, for the bytes of an entry's word once each holds its digit value
// (the prefix 0 holds 0) and the digits end in the last byte, with zero bytes ahead of them.
struct FormConstants {
    // The bytes of the entry's word that hold digits or zeros: all but the x of 0x.
    std::uint32_t kept;
    // 0x80 less the base in each byte: a byte of at most 0x7F gets its high bit by the addition
    // exactly when it is not below the base, and none carries into the next.
    std::uint32_t base_bias;
    // The greatest digits of a value of at most 255, the first in the high byte: digit strings
    // of the same length compare as these words do. Hexadecimal ones never exceed 255.
    std::uint32_t greatest;
    // base^2, base and 1 in bytes 2, 1 and 0: the product's byte 3 gathers each digit times its
    // weight, the last digit times 1. No lower byte's sum reaches 256 (at most 9 + 10 * 9), so
    // none carries into byte 3; what the product holds above it is dropped.
    std::uint32_t weights;
};

inline constexpr FormConstants form_constants[] = {
    {0xFFFFFFFFU, 0x76767676U, 0x00020505U, 0x00640A01U},
    {0xFFFFFFFFU, 0x78787878U, 0x00030707U, 0x00400801U},
    {0xFFFF00FFU, 0x70707070U, 0xFFFFFFFFU, 0x00001001U},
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

// The value of an entry of `length` bytes, 1 to 4, of the form `form`, from its word: the
// caller knows that the bytes from its digits on are 0-9, a-f or A-F, that a decimal or octal
// entry holds digits 0-9 alone, that a decimal one has at most three and a hexadecimal one at
// least one. More than 255 when a digit is not one of the base or the value exceeds 255.
inline std::uint32_t form_value(std::uint32_t word, std::size_t length, std::size_t form) {
    const FormConstants& constants = form_constants[form];
    // Each such byte's digit value: its low four bits, and 9 more for a letter, the bytes whose
    // bit 6 is set. The bytes after the entry drop out when the digits are moved up.
    const std::uint32_t values = (word & 0x0F0F0F0FU) + 9 * ((word >> 6) & 0x01010101U);
    const std::uint32_t aligned = (values & constants.kept) << (8 * (4 - length));
    const bool digits_of_base = ((aligned + constants.base_bias) & 0x80808080U) == 0;
    return digits_of_base ? digits_value(aligned, form) : not_an_entry_value;
}

// The value of an entry of `length` bytes, 2 to 4, that a 0 opens, from its word: what
// entry_value gives for it, for a caller that knows only that no byte of it is a control.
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

inline std::uint32_t entry_value(const char* entry, std::size_t length) {
    if (length - 1 > 3) {
        return not_an_entry_value;
    }
    const bool leading_zero = entry[0] == '0';
    const bool hexadecimal = leading_zero && length >= 3 && (entry[1] == 'x' || entry[1] == 'X');
    const std::size_t form = hexadecimal    ? hexadecimal_form
                             : leading_zero ? octal_form
                                            : decimal_form;
    // form_value's bytes: hexadecimal digits after the prefix, decimal ones otherwise.
    const std::uint32_t digit_bound = hexadecimal ? 16 : 10;
    for (std::size_t i = hexadecimal ? 2 : 0; i < length; ++i) {
        if (digit_value(entry[i]) >= digit_bound) {
            return not_an_entry_value;
        }
    }
    return form_value(little_endian<std::uint32_t>(entry), length, form);
}

}  // namespace quorbel
