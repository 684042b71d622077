// The block masks with NEON, which every aarch64 processor has: four 16-byte compares a class,
// gathered into 64 bits by weighting each lane with its bit and adding pairs. They must equal
// portable::value_masks and portable::framing_masks for every block, and hold no rule of their
// own.
#pragma once

#include <arm_neon.h>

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

inline FramingMasks framing_masks(const unsigned char* at) {
    const Block block = load(at);
    return {mask_of(block, [](uint8x16_t b) {
        return vorrq_u8(vorrq_u8(equal_to(b, '\n'), equal_to(b, '\r')), equal_to(b, 0x1A));
    })};
}

}  // namespace quorbel::neon
