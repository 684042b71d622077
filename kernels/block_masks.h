// What a kernel finds in a block of 64 bytes, as masks in which bit i stands for byte i of the
// block. Each class is defined byte by byte by the listing's own rules (listing/whitespace.h);
// every kernel gives exactly the masks of the portable one for every block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorbel {

inline constexpr std::size_t block_size = 64;

// The classes of a value list.
struct ValueMasks {
    std::uint64_t digits;      // 0 to 9
    std::uint64_t zeros;       // 0
    std::uint64_t commas;      // ,
    std::uint64_t spaces;      // 0x20 alone
    std::uint64_t whitespace;  // the whitespace set, the space included
    std::uint64_t nuls;        // 0x00
    bool operator==(const ValueMasks&) const = default;
};

// The letters of a value list's numbers, wanted only for entries that are not decimal.
struct LetterMasks {
    std::uint64_t hex_letters;  // a to f and A to F
    std::uint64_t exes;         // x and X
    bool operator==(const LetterMasks&) const = default;
};

// The values of the runs of decimal digits, for each byte of a block where a digit stands: the
// value of the run of at most three digits that ends there (the digits before a run's last three
// drop out), 0 to 999; for every other byte, 0. The bytes before the block count as no digits.
struct DecimalValues {
    std::uint8_t low[block_size];  // the low eight bits of each value
    std::uint64_t above_255;       // bit i set when the value of byte i exceeds 255
    bool operator==(const DecimalValues&) const = default;
};

// The bytes of standard input where the line reader stops copying: up to them a line's bytes are
// the input's bytes as they are.
struct FramingMasks {
    std::uint64_t stops;  // 0x0A, 0x0D and 0x1A
    bool operator==(const FramingMasks&) const = default;
};

}  // namespace quorbel
