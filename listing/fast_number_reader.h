// parse_unsigned_fast keeps exactly the contract of parse_unsigned: the same value and the same
// end for every text. It reads the common numbers itself, decimal ones of up to nine digits and
// a lone 0 right at `position`, and hands every other text to parse_unsigned.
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
    // A 0 followed by neither a digit nor an x is the octal number 0.
    if (first == 0 && digit_of(position[1]) > 9 && position[1] != 'x' && position[1] != 'X') {
        end = position + 1;
        return 0;
    }
    return parse_unsigned(position, end);
}

}  // namespace quorbel
