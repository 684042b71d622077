// The definition of the block masks, for any processor: each class is found in eight bytes at a
// time of one 64-bit word. Every other kernel must give exactly these masks for every block.
#pragma once

#include <cstdint>

#include "kernels/block_masks.h"
#include "kernels/byte_order.h"

namespace quorbel::portable {

inline constexpr std::uint64_t each_byte(std::uint8_t byte) {
    return 0x0101010101010101U * byte;
}
inline constexpr std::uint64_t high_bits = each_byte(0x80);
inline constexpr std::uint64_t low_seven_bits = each_byte(0x7F);

// A word's bytes, ready for the class tests of bytes below 0x80, which share their parts: the
// low seven bits of each byte, and the high bit of each byte below 0x80. No byte from 0x80 up is
// in such a class.
struct WordBytes {
    std::uint64_t seven;
    std::uint64_t ascii;

    explicit WordBytes(std::uint64_t word)
        : seven(word & low_seven_bits), ascii(~word & high_bits) {}

    // The high bit of each byte equal to `byte`: adding 0x7F to its seven bits XOR those of
    // `byte` sets bit 7 unless they are equal, and carries into no other byte.
    std::uint64_t equal(std::uint8_t byte) const {
        return ~((seven ^ each_byte(byte)) + low_seven_bits) & ascii;
    }

    // The high bit of each byte from `low` to `high`: adding 0x80 - low sets bit 7 from `low`
    // up, adding 0x7F - high from above `high` up, and neither carries into another byte.
    std::uint64_t between(std::uint8_t low, std::uint8_t high) const {
        const std::uint64_t at_least_low = seven + each_byte(static_cast<std::uint8_t>(0x80 - low));
        const std::uint64_t above_high = seven + each_byte(static_cast<std::uint8_t>(0x7F - high));
        return at_least_low & ~above_high & ascii;
    }
};

// Byte i's high bit becomes bit i of the result: the multiplication gathers bit 8i + 7 into
// bit 56 + i, with no carries.
inline std::uint64_t gather(std::uint64_t high) {
    return (high * 0x0002040810204081U) >> 56;
}

// Adds the value masks of the eight bytes from block + at to bits at to at + 7 of `masks`; true
// when one of them is a NUL.
inline bool add_value_masks(ValueMasks& masks, const char* block, unsigned at) {
    const WordBytes bytes(little_endian<std::uint64_t>(block + at));
    const std::uint64_t spaces = bytes.equal(' ');
    const std::uint64_t nuls = bytes.equal(0);
    masks.digits |= gather(bytes.between('0', '9')) << at;
    masks.zeros |= gather(bytes.equal('0')) << at;
    masks.commas |= gather(bytes.equal(',')) << at;
    masks.spaces |= gather(spaces) << at;
    masks.whitespace |= gather(spaces | bytes.between('\t', '\r')) << at;
    masks.nuls |= gather(nuls) << at;
    return nuls != 0;
}

inline ValueMasks value_masks(const char* block) {
    ValueMasks masks{};
    for (unsigned at = 0; at < block_size; at += 8) {
        add_value_masks(masks, block, at);
    }
    return masks;
}

// The value masks up to the first NUL only, which is all a value list's reader looks at: exactly
// those of value_masks up to the word that holds the first NUL, that word included, and no bit
// after it. The words after a NUL, in a line's zero padding, are not classified.
inline ValueMasks value_masks_to_nul(const char* block) {
    ValueMasks masks{};
    for (unsigned at = 0; at < block_size && !add_value_masks(masks, block, at); at += 8) {
    }
    return masks;
}

inline LetterMasks letter_masks(const char* block) {
    LetterMasks masks{};
    for (unsigned at = 0; at < block_size; at += 8) {
        // Setting bit 5 maps A to Z onto a to z, and no other byte onto a letter.
        const WordBytes lower(little_endian<std::uint64_t>(block + at) | each_byte(0x20));
        masks.hex_letters |= gather(lower.between('a', 'f')) << at;
        masks.exes |= gather(lower.equal('x')) << at;
    }
    return masks;
}

inline DecimalValues decimal_values(const char* block) {
    constexpr std::uint64_t even_bytes = 0x00FF00FF00FF00FFU;
    DecimalValues values{};
    // The word before: its digit values (0 in its other bytes), and 0xFF in its digit bytes.
    std::uint64_t digits_before = 0;
    std::uint64_t marks_before = 0;
    for (unsigned at = 0; at < block_size; at += 8) {
        const std::uint64_t word = little_endian<std::uint64_t>(block + at);
        const std::uint64_t marks = (WordBytes(word).between('0', '9') >> 7) * 0xFF;
        const std::uint64_t digits = (word ^ each_byte('0')) & marks;
        // The byte before each byte, and the one before that, the first from the word before.
        const std::uint64_t digits_1 = (digits << 8) | (digits_before >> 56);
        const std::uint64_t digits_2 = (digits << 16) | (digits_before >> 48);
        const std::uint64_t marks_1 = (marks << 8) | (marks_before >> 56);
        // The value of the digits before each digit in its run, at most 99 a byte: bytes of at
        // most 9 times 10 carry into no other byte.
        const std::uint64_t tens = (digits_1 + (digits_2 & marks_1) * 10) & marks;
        // The values reach 999, so they are found in 16-bit halves, the even bytes and the odd
        // ones apart.
        const std::uint64_t even = (digits & even_bytes) + (tens & even_bytes) * 10;
        const std::uint64_t odd = ((digits >> 8) & even_bytes) + ((tens >> 8) & even_bytes) * 10;
        store_little_endian<std::uint64_t>(values.low + at,
                                           (even & even_bytes) | ((odd & even_bytes) << 8));
        // A value above 255 has a high byte of 1 to 3, which adding 0x7F carries into bit 7,
        // and no further.
        const auto above = [](std::uint64_t halves) {
            return (((halves >> 8) & even_bytes) + 0x007F007F007F007FU) & 0x0080008000800080U;
        };
        values.above_255 |= gather(above(even) | (above(odd) << 8)) << at;
        digits_before = digits;
        marks_before = marks;
    }
    return values;
}

inline FramingMasks framing_masks(const unsigned char* block) {
    FramingMasks masks{};
    for (unsigned at = 0; at < block_size; at += 8) {
        const WordBytes bytes(little_endian<std::uint64_t>(block + at));
        masks.stops |= gather(bytes.equal('\n') | bytes.equal('\r') | bytes.equal(0x1A)) << at;
    }
    return masks;
}

}  // namespace quorbel::portable
