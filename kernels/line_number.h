// read_line_number reads the number that opens a line, exactly as parse_unsigned reads it: the
// same value, and `end` set as parse_unsigned sets it. The common number, one to seven decimal
// digits at the very start of the line, the first not 0, is read from one 64-bit word; every
// other text goes to parse_unsigned. Needs the eight bytes from `line` on to be readable.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/byte_order.h"
#include "listing/number_reader.h"

namespace quorbel {

inline std::uint32_t read_line_number(const char* line, const char*& end) {
    constexpr std::uint64_t high_bits = 0x8080808080808080U;
    const std::uint64_t word = little_endian<std::uint64_t>(line);
    // The high bit of each byte that is no digit, exact up to the first such byte: below it no
    // addition carries and no subtraction borrows. A byte above '9' and below 0x80 reaches 0x80
    // when 0x46 is added, one below '0' borrows, one from 0x80 up has the bit already.
    const std::uint64_t others =
        ((word + 0x4646464646464646U) | (word - 0x3030303030303030U) | word) & high_bits;
    const std::size_t digits =
        others == 0 ? 8 : static_cast<std::size_t>(__builtin_ctzll(others)) / 8;
    // A leading 0 makes another base, and an eighth digit may be followed by more.
    if (digits == 0 || digits == 8 || line[0] == '0') {
        return parse_unsigned(line, end);
    }
    end = line + digits;
    // The digit values moved up behind zero bytes, the first digit at byte 8 - digits: each step
    // joins neighbouring groups, ten times the first plus the second, then a hundred times, then
    // ten thousand times, none overflowing its group.
    std::uint64_t value = (word - 0x3030303030303030U) << (8 * (8 - digits));
    value = ((value * 0x0A01) >> 8) & 0x00FF00FF00FF00FFU;
    value = ((value * 0x00640001) >> 16) & 0x0000FFFF0000FFFFU;
    value = (value * 0x0000271000000001U) >> 32;
    return static_cast<std::uint32_t>(value);
}

}  // namespace quorbel
