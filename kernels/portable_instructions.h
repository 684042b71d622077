// The portable instruction set, for any processor: 16 bytes as two 64-bit words, each operation
// done on eight bytes at once in one word, with no carry or borrow crossing from one byte into
// the next. It is the definition of every primitive: each other instruction set must give its
// results exactly, and the code over the primitives (kernels/byte_classes.h) is written once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/byte_order.h"

namespace quorbel {

namespace portable {

inline constexpr std::uint64_t each_byte(std::uint8_t byte) {
    return 0x0101010101010101U * byte;
}
inline constexpr std::uint64_t high_bits = each_byte(0x80);
inline constexpr std::uint64_t low_seven_bits = each_byte(0x7F);

}  // namespace portable

struct PortableInstructions {
    // Byte i of the 16 is byte i % 8 of word i / 8, whatever the machine's byte order.
    struct Bytes {
        std::uint64_t word[2];
    };
    // A test's result: the high bit of each byte that passed, and no other bit.
    struct Mask {
        std::uint64_t word[2];
    };

    static constexpr std::size_t width = 16;

    static Bytes load(const void* at) {
        const auto* const bytes = static_cast<const unsigned char*>(at);
        return {{little_endian<std::uint64_t>(bytes), little_endian<std::uint64_t>(bytes + 8)}};
    }

    static void store(void* at, Bytes bytes) {
        auto* const to = static_cast<unsigned char*>(at);
        store_little_endian(to, bytes.word[0]);
        store_little_endian(to + 8, bytes.word[1]);
    }

    // The bytes equal to `byte`, which is below 0x80: adding 0x7F to the seven low bits of each
    // byte XOR those of `byte` sets bit 7 unless they are equal, and carries into no other byte;
    // a byte from 0x80 up equals none.
    static Mask equal(Bytes bytes, std::uint8_t byte) {
        return each_word(bytes, [byte](std::uint64_t word) {
            return ~(((word & portable::low_seven_bits) ^ portable::each_byte(byte)) +
                     portable::low_seven_bits) &
                   ~word & portable::high_bits;
        });
    }

    // The bytes from `low` to `high`, where low <= high < 0x80: adding 0x80 - low to the seven
    // low bits sets bit 7 from `low` up, adding 0x7F - high from above `high` up, and neither
    // carries into another byte; a byte from 0x80 up is in no range.
    static Mask between(Bytes bytes, std::uint8_t low, std::uint8_t high) {
        return each_word(bytes, [low, high](std::uint64_t word) {
            const std::uint64_t seven = word & portable::low_seven_bits;
            const std::uint64_t at_least_low =
                seven + portable::each_byte(static_cast<std::uint8_t>(0x80 - low));
            const std::uint64_t above_high =
                seven + portable::each_byte(static_cast<std::uint8_t>(0x7F - high));
            return at_least_low & ~above_high & ~word & portable::high_bits;
        });
    }

    // The bytes above `byte` and below 0x80, where `byte` is below 0x7F: a signed comparison.
    static Mask greater(Bytes bytes, std::uint8_t byte) {
        return between(bytes, static_cast<std::uint8_t>(byte + 1), 0x7F);
    }

    // The bits of part `part` of a block of four, bit 16 part + i for byte i of the mask. Each
    // word's high bits are gathered into its top byte by one multiplication, which moves bit
    // 8k + 7 to bit 56 + k with no carries.
    static std::uint64_t part_bits(Mask mask, unsigned part) {
        constexpr std::uint64_t gather = 0x0002040810204081U;
        return (((mask.word[0] * gather) >> 56) | (((mask.word[1] * gather) >> 56) << 8))
               << (16 * part);
    }

    // Sums and differences modulo 256 in each byte: the seven low bits are added apart from the
    // high bits, so that no carry leaves a byte, and the high bit is their sum's XOR.
    static Bytes plus(Bytes a, Bytes b) {
        Bytes sum{};
        for (std::size_t i = 0; i < 2; ++i) {
            sum.word[i] =
                ((a.word[i] & portable::low_seven_bits) + (b.word[i] & portable::low_seven_bits)) ^
                ((a.word[i] ^ b.word[i]) & portable::high_bits);
        }
        return sum;
    }

    static Bytes minus(Bytes bytes, std::uint8_t byte) {
        const std::uint64_t each = portable::each_byte(byte);
        Bytes difference{};
        for (std::size_t i = 0; i < 2; ++i) {
            difference.word[i] =
                ((bytes.word[i] | portable::high_bits) - (each & portable::low_seven_bits)) ^
                ((bytes.word[i] ^ ~each) & portable::high_bits);
        }
        return difference;
    }

    // Each byte times 10, modulo 256: the even and the odd bytes are multiplied apart, in
    // 16-bit halves, so that no product reaches into the next byte that is kept.
    static Bytes times_10(Bytes bytes) {
        constexpr std::uint64_t even_bytes = 0x00FF00FF00FF00FFU;
        Bytes product{};
        for (std::size_t i = 0; i < 2; ++i) {
            const std::uint64_t word = bytes.word[i];
            const std::uint64_t even = ((word & even_bytes) * 10) & even_bytes;
            const std::uint64_t odd = (((word >> 8) & even_bytes) * 10) & even_bytes;
            product.word[i] = even | (odd << 8);
        }
        return product;
    }

    // Each byte, at most 25, times 10: no product reaches into the next byte.
    static Bytes times_10_of_digits(Bytes bytes) {
        return {{bytes.word[0] * 10, bytes.word[1] * 10}};
    }

    // The bytes where `mask` holds, and 0 in the others.
    static Bytes kept(Bytes bytes, Mask mask) {
        return {{bytes.word[0] & ((mask.word[0] >> 7) * 0xFF),
                 bytes.word[1] & ((mask.word[1] >> 7) * 0xFF)}};
    }

    // Byte i of the result is byte i - n of `bytes`, or for i < n byte 16 + i - n of `before`:
    // the bytes `n` places before each byte, where `before` holds the 16 bytes before these.
    template <unsigned n>
    static Bytes shifted_in(Bytes bytes, Bytes before) {
        static_assert(n > 0 && n < 8);
        return {{(bytes.word[0] << (8 * n)) | (before.word[1] >> (64 - 8 * n)),
                 (bytes.word[1] << (8 * n)) | (bytes.word[0] >> (64 - 8 * n))}};
    }

    static Bytes zero() { return {{0, 0}}; }

  private:
    template <typename Test>
    static Mask each_word(Bytes bytes, Test test) {
        return {{test(bytes.word[0]), test(bytes.word[1])}};
    }
};

}  // namespace quorbel
