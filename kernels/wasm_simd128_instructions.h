// WebAssembly's 128-bit SIMD, which every engine of the last years runs: the primitives of
// kernels/portable_instructions.h on one 16-byte vector, with exactly their results. A mask
// holds 0xFF in each byte that passed, whose high bit is the portable mask's bit.
#pragma once

#include <wasm_simd128.h>

#include <cstddef>
#include <cstdint>

namespace quorbel {

struct WasmSimd128Instructions {
    using Bytes = v128_t;
    using Mask = v128_t;

    static constexpr std::size_t width = 16;

    static Bytes load(const void* at) { return wasm_v128_load(at); }

    static void store(void* at, Bytes bytes) { wasm_v128_store(at, bytes); }

    static Mask equal(Bytes bytes, std::uint8_t byte) { return wasm_i8x16_eq(bytes, each(byte)); }

    // After subtracting `low`, the bytes at most high - low, unsigned.
    static Mask between(Bytes bytes, std::uint8_t low, std::uint8_t high) {
        return wasm_u8x16_le(wasm_i8x16_sub(bytes, each(low)),
                             each(static_cast<std::uint8_t>(high - low)));
    }

    static Mask greater(Bytes bytes, std::uint8_t byte) { return wasm_i8x16_gt(bytes, each(byte)); }

    static std::uint64_t part_bits(Mask mask, unsigned part) {
        return std::uint64_t{wasm_i8x16_bitmask(mask)} << (16 * part);
    }

    static Bytes plus(Bytes a, Bytes b) { return wasm_i8x16_add(a, b); }

    static Bytes minus(Bytes bytes, std::uint8_t byte) { return wasm_i8x16_sub(bytes, each(byte)); }

    // 8 x + 2 x by doublings: WebAssembly multiplies no bytes.
    static Bytes times_10(Bytes bytes) {
        const v128_t twice = wasm_i8x16_add(bytes, bytes);
        const v128_t four_times = wasm_i8x16_add(twice, twice);
        return wasm_i8x16_add(wasm_i8x16_add(four_times, four_times), twice);
    }

    // Bytes of at most 25: each 16-bit product keeps the low byte's below 256.
    static Bytes times_10_of_digits(Bytes bytes) {
        return wasm_i16x8_mul(bytes, wasm_i16x8_splat(10));
    }

    static Bytes kept(Bytes bytes, Mask mask) { return wasm_v128_and(bytes, mask); }

    // Bytes 16 - n to 31 - n of `before` followed by `bytes`.
    template <unsigned n>
    static Bytes shifted_in(Bytes bytes, Bytes before) {
        static_assert(n > 0 && n < 8);
        return wasm_i8x16_shuffle(before, bytes, 16 - n, 17 - n, 18 - n, 19 - n, 20 - n, 21 - n,
                                  22 - n, 23 - n, 24 - n, 25 - n, 26 - n, 27 - n, 28 - n, 29 - n,
                                  30 - n, 31 - n);
    }

    static Bytes zero() { return wasm_i64x2_const(0, 0); }

  private:
    static v128_t each(std::uint8_t byte) {
        return wasm_i8x16_splat(static_cast<std::int8_t>(byte));
    }
};

}  // namespace quorbel
