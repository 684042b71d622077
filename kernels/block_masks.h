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

// The bytes of standard input where the line reader stops copying: up to them a line's bytes are
// the input's bytes as they are.
struct FramingMasks {
    std::uint64_t stops;  // 0x0A, 0x0D and 0x1A
    bool operator==(const FramingMasks&) const = default;
};

}  // namespace quorbel
