// The block masks with NEON, which every aarch64 processor has: four 16-byte compares a class,
// gathered into 64 bits by weighting each lane with its bit and adding pairs. They must equal
// portable::value_masks and portable::framing_masks for every block, and hold no rule of their
// own.
#pragma once

#include <arm_neon.h>

#include <cstddef>
#include <cstdint>

#include "kernels/block_masks.h"

namespace quorbel::neon {

struct Block {
    uint8x16_t part[4];
};

inline Block load(const void* block) {
    const auto* const at = static_cast<const std::uint8_t*>(block);
    return {{vld1q_u8(at), vld1q_u8(at + 16), vld1q_u8(at + 32), vld1q_u8(at + 48)}};
}

// Bit i set when `test` finds byte i of the block in the class: each lane that passed keeps
// the weight 1 << (i % 8), and three rounds of pairwise adds sum each group of eight lanes into
// one byte, the first group in the low byte.
template <typename Test>
std::uint64_t mask_of(const Block& block, Test test) {
    static constexpr std::uint8_t weight_values[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                                       1, 2, 4, 8, 16, 32, 64, 128};
    const uint8x16_t weights = vld1q_u8(weight_values);
    const uint8x16_t m0 = vandq_u8(test(block.part[0]), weights);
    const uint8x16_t m1 = vandq_u8(test(block.part[1]), weights);
    const uint8x16_t m2 = vandq_u8(test(block.part[2]), weights);
    const uint8x16_t m3 = vandq_u8(test(block.part[3]), weights);
    const uint8x16_t sum01 = vpaddq_u8(m0, m1);
    const uint8x16_t sum23 = vpaddq_u8(m2, m3);
    const uint8x16_t sum = vpaddq_u8(vpaddq_u8(sum01, sum23), vpaddq_u8(sum01, sum23));
    return vgetq_lane_u64(vreinterpretq_u64_u8(sum), 0);
}

inline uint8x16_t equal_to(uint8x16_t bytes, std::uint8_t byte) {
    return vceqq_u8(bytes, vdupq_n_u8(byte));
}

// Bytes from `low` to `high`: after subtracting `low`, those at most high - low, unsigned.
inline uint8x16_t between(uint8x16_t bytes, std::uint8_t low, std::uint8_t high) {
    return vcleq_u8(vsubq_u8(bytes, vdupq_n_u8(low)),
                    vdupq_n_u8(static_cast<std::uint8_t>(high - low)));
}

// Bit 5 set: A to Z become a to z, and no other byte becomes a letter.
inline uint8x16_t lower(uint8x16_t bytes) {
    return vorrq_u8(bytes, vdupq_n_u8(0x20));
}

inline ValueMasks value_masks(const char* at) {
    const Block block = load(at);
    return {
        mask_of(block, [](uint8x16_t b) { return between(b, '0', '9'); }),
        mask_of(block, [](uint8x16_t b) { return equal_to(b, '0'); }),
        mask_of(block, [](uint8x16_t b) { return equal_to(b, ','); }),
        mask_of(block, [](uint8x16_t b) { return equal_to(b, ' '); }),
        mask_of(block,
                [](uint8x16_t b) { return vorrq_u8(equal_to(b, ' '), between(b, '\t', '\r')); }),
        mask_of(block, [](uint8x16_t b) { return equal_to(b, 0); }),
    };
}

inline LetterMasks letter_masks(const char* at) {
    const Block block = load(at);
    return {
        mask_of(block, [](uint8x16_t b) { return between(lower(b), 'a', 'f'); }),
        mask_of(block, [](uint8x16_t b) { return equal_to(lower(b), 'x'); }),
    };
}

inline DecimalValues decimal_values(const char* at) {
    const Block block = load(at);
    DecimalValues values{};
    uint8x16_t above[4];
    // The part before: its digit values (0 in its other bytes), and 0xFF in its digit bytes.
    uint8x16_t digits_before = vdupq_n_u8(0);
    uint8x16_t marks_before = vdupq_n_u8(0);
    for (std::size_t i = 0; i < 4; ++i) {
        const uint8x16_t marks = between(block.part[i], '0', '9');
        const uint8x16_t digits = vandq_u8(vsubq_u8(block.part[i], vdupq_n_u8('0')), marks);
        // Each byte's neighbours before it, the first ones from the part before.
        const uint8x16_t digits_1 = vextq_u8(digits_before, digits, 15);
        const uint8x16_t digits_2 = vextq_u8(digits_before, digits, 14);
        const uint8x16_t marks_1 = vextq_u8(marks_before, marks, 15);
        // The value of the digits before each digit in its run, at most 99.
        const uint8x16_t tens =
            vandq_u8(vmlaq_u8(digits_1, vandq_u8(digits_2, marks_1), vdupq_n_u8(10)), marks);
        vst1q_u8(values.low + 16 * i, vmlaq_u8(digits, tens, vdupq_n_u8(10)));
        // 10 tens + digit exceeds 255 when tens exceeds 25, or is 25 and the digit exceeds 5.
        above[i] =
            vorrq_u8(vcgtq_u8(tens, vdupq_n_u8(25)),
                     vandq_u8(vceqq_u8(tens, vdupq_n_u8(25)), vcgtq_u8(digits, vdupq_n_u8(5))));
        digits_before = digits;
        marks_before = marks;
    }
    values.above_255 = mask_of(Block{{above[0], above[1], above[2], above[3]}},
                               [](uint8x16_t mask) { return mask; });
    return values;
}

inline FramingMasks framing_masks(const unsigned char* at) {
    const Block block = load(at);
    return {mask_of(block, [](uint8x16_t b) {
        return vorrq_u8(vorrq_u8(equal_to(b, '\n'), equal_to(b, '\r')), equal_to(b, 0x1A));
    })};
}

}  // namespace quorbel::neon
