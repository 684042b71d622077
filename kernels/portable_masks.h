// The definition of the block masks, for any processor: each class is found in eight bytes at a
// time of one 64-bit word. Every other kernel must give exactly these masks for every block.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "kernels/block_masks.h"

namespace quorbel::portable {

inline constexpr std::uint64_t each_byte(std::uint8_t byte) {
    return 0x0101010101010101U * byte;
}
inline constexpr std::uint64_t high_bits = each_byte(0x80);
inline constexpr std::uint64_t low_seven_bits = each_byte(0x7F);

// The eight bytes from `at` on in one word, the first in the low byte, whatever the byte order.
inline std::uint64_t word_at(const void* at) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    return word;
}

// The high bit of each byte of `word` that is zero. Exact: adding seven-bit halves cannot carry
// from one byte into the next.
inline std::uint64_t zero_bytes(std::uint64_t word) {
    return ~(((word & low_seven_bits) + low_seven_bits) | word) & high_bits;
}

inline std::uint64_t bytes_equal(std::uint64_t word, std::uint8_t byte) {
    return zero_bytes(word ^ each_byte(byte));
}

// The high bit of each byte from `low` to `high` (both below 0x80).
inline std::uint64_t bytes_between(std::uint64_t word, std::uint8_t low, std::uint8_t high) {
    const std::uint64_t seven = word & low_seven_bits;
    const std::uint64_t at_least_low = seven + each_byte(static_cast<std::uint8_t>(0x80 - low));
    const std::uint64_t above_high = seven + each_byte(static_cast<std::uint8_t>(0x7F - high));
    return at_least_low & ~above_high & ~word & high_bits;
}

// Byte i's high bit becomes bit i of the result: the multiplication gathers bit 8i + 7 into
// bit 56 + i, with no carries.
inline std::uint64_t gather(std::uint64_t high) {
    return ((high >> 7) * 0x0102040810204080U) >> 56;
}

inline ValueMasks value_masks(const char* block) {
    ValueMasks masks{};
    for (unsigned at = 0; at < block_size; at += 8) {
        const std::uint64_t word = word_at(block + at);
        const std::uint64_t spaces = bytes_equal(word, ' ');
        masks.digits |= gather(bytes_between(word, '0', '9')) << at;
        masks.zeros |= gather(bytes_equal(word, '0')) << at;
        masks.commas |= gather(bytes_equal(word, ',')) << at;
        masks.spaces |= gather(spaces) << at;
        masks.whitespace |= gather(spaces | bytes_between(word, '\t', '\r')) << at;
        masks.nuls |= gather(zero_bytes(word)) << at;
    }
    return masks;
}

inline FramingMasks framing_masks(const unsigned char* block) {
    FramingMasks masks{};
    for (unsigned at = 0; at < block_size; at += 8) {
        const std::uint64_t word = word_at(block + at);
        const std::uint64_t stops =
            bytes_equal(word, '\n') | bytes_equal(word, '\r') | bytes_equal(word, 0x1A);
        masks.stops |= gather(stops) << at;
    }
    return masks;
}

}  // namespace quorbel::portable
