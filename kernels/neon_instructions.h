// The NEON instruction set, which every aarch64 processor has: the primitives of
// kernels/portable_instructions.h on one 16-byte register, with exactly their results. A mask
// holds 0xFF in each byte that passed, whose high bit is the portable mask's bit.
#pragma once

#include <arm_neon.h>

#include <cstddef>
#include <cstdint>

namespace quorbel {

struct NeonInstructions {
    using Bytes = uint8x16_t;
    using Mask = uint8x16_t;

    static constexpr std::size_t width = 16;

    static Bytes load(const void* at) { return vld1q_u8(static_cast<const std::uint8_t*>(at)); }

    static void store(void* at, Bytes bytes) { vst1q_u8(static_cast<std::uint8_t*>(at), bytes); }

    static Mask equal(Bytes bytes, std::uint8_t byte) { return vceqq_u8(bytes, vdupq_n_u8(byte)); }

    // After subtracting `low`, the bytes at most high - low, unsigned.
    static Mask between(Bytes bytes, std::uint8_t low, std::uint8_t high) {
        return vcleq_u8(vsubq_u8(bytes, vdupq_n_u8(low)),
                        vdupq_n_u8(static_cast<std::uint8_t>(high - low)));
    }

    static Mask greater(Bytes bytes, std::uint8_t byte) {
        return vcgtq_s8(vreinterpretq_s8_u8(bytes), vdupq_n_s8(static_cast<std::int8_t>(byte)));
    }

    // Each lane that passed keeps the weight 1 << (i % 8), and the lanes of each half add up to
    // its byte of bits.
    static std::uint64_t part_bits(Mask mask, unsigned part) {
        static constexpr std::uint8_t weight_values[16] = {1, 2, 4, 8, 16, 32, 64, 128,
                                                           1, 2, 4, 8, 16, 32, 64, 128};
        const uint8x16_t weighted = vandq_u8(mask, vld1q_u8(weight_values));
        const std::uint64_t low = vaddv_u8(vget_low_u8(weighted));
        const std::uint64_t high = vaddv_u8(vget_high_u8(weighted));
        return (low | (high << 8)) << (16 * part);
    }

    static Bytes plus(Bytes a, Bytes b) { return vaddq_u8(a, b); }

    static Bytes minus(Bytes bytes, std::uint8_t byte) { return vsubq_u8(bytes, vdupq_n_u8(byte)); }

    static Bytes times_10(Bytes bytes) { return vmulq_u8(bytes, vdupq_n_u8(10)); }

    static Bytes times_10_of_digits(Bytes bytes) { return times_10(bytes); }

    static Bytes kept(Bytes bytes, Mask mask) { return vandq_u8(bytes, mask); }

    template <unsigned n>
    static Bytes shifted_in(Bytes bytes, Bytes before) {
        static_assert(n > 0 && n < 8);
        return vextq_u8(before, bytes, 16 - n);
    }

    static Bytes zero() { return vdupq_n_u8(0); }
};

}  // namespace quorbel
