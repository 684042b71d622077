// parse_unsigned_fast keeps exactly the contract of parse_unsigned: the same value and the same
// end for every text. It reads the common numbers itself, short ones without a sign right at
// `position`, and hands every other text (whitespace first, a sign, a long digit run, a 0x
// without digits) to parse_unsigned.
#pragma once

#include <cstdint>

#include "listing/number_reader.h"

namespace quorbel {

inline std::uint32_t parse_unsigned_fast(const char* position, const char*& end) {
    // The digit's value, or more than 9 for any byte that is no decimal digit.
    const auto digit_of = [](char byte) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(byte)) - '0';
    };

    const std::uint32_t first = digit_of(position[0]);
    if (first >= 1 && first <= 9) {
        // A value of the list has one to three digits in no order a branch could predict, so
        // those three are read without branching: each position advances only past a digit,
        // and so never passes the NUL.
        const std::uint32_t second = digit_of(position[1]);
        const bool has_second = second <= 9;
        const char* const third_at = position + 1 + has_second;
        const std::uint32_t third = digit_of(*third_at);
        const bool has_third = third <= 9;
        const char* p = third_at + has_third;

        // Masks rather than conditions, which the compiler may turn back into branches.
        const std::uint32_t second_mask = 0U - has_second;
        const std::uint32_t third_mask = 0U - has_third;
        std::uint32_t value = first;
        value = ((value * 10 + second) & second_mask) | (value & ~second_mask);
        value = ((value * 10 + third) & third_mask) | (value & ~third_mask);

        // Nine digits stay below 10^9 and cannot overflow; from ten on, the plain reader decides.
        for (std::uint32_t digit; (digit = digit_of(*p)) <= 9; ++p) {
            if (p - position == 9) {
                return parse_unsigned(position, end);
            }
            value = value * 10 + digit;
        }
        end = p;
        return value;
    }
    // After a 0, octal digits, or hexadecimal ones after 0x or 0X: ten octal digits (30 bits)
    // or seven hexadecimal ones (28 bits) cannot overflow; from there on, and for a 0x with no
    // digit after it, the plain reader decides.
    if (first == 0) {
        const bool hexadecimal = position[1] == 'x' || position[1] == 'X';
        const std::uint32_t base = hexadecimal ? 16 : 8;
        const char* const digits = position + (hexadecimal ? 2 : 1);
        const auto value_of = [hexadecimal, &digit_of](char byte) {
            const std::uint32_t decimal = digit_of(byte);
            if (!hexadecimal || decimal <= 9) {
                return decimal;
            }
            const std::uint32_t letter =
                (static_cast<std::uint32_t>(static_cast<unsigned char>(byte)) | 0x20U) - 'a';
            return letter < 6 ? letter + 10 : 16;
        };
        std::uint32_t value = 0;
        const char* p = digits;
        for (std::uint32_t digit; (digit = value_of(*p)) < base; ++p) {
            if (p - digits == (hexadecimal ? 7 : 10)) {
                return parse_unsigned(position, end);
            }
            value = value * base + digit;
        }
        if (hexadecimal && p == digits) {
            return parse_unsigned(position, end);
        }
        end = p;
        return value;
    }
    return parse_unsigned(position, end);
}

}  // namespace quorbel
