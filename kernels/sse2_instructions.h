// The SSE2 instruction set, which every x86-64 processor has: the primitives of
// kernels/portable_instructions.h on one 16-byte register, with exactly their results. A mask
// holds 0xFF in each byte that passed, whose high bit is the portable mask's bit.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

namespace quorbel {

struct Sse2Instructions {
    using Bytes = __m128i;
    using Mask = __m128i;

    static constexpr std::size_t width = 16;

    static Bytes load(const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); }

    static void store(void* at, Bytes bytes) { _mm_storeu_si128(static_cast<__m128i*>(at), bytes); }

    static Mask equal(Bytes bytes, std::uint8_t byte) {
        return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(byte)));
    }

    // After subtracting `low`, the bytes at most high - low, unsigned.
    static Mask between(Bytes bytes, std::uint8_t low, std::uint8_t high) {
        const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(low)));
        return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(static_cast<char>(high - low))),
                              offset);
    }

    static Mask greater(Bytes bytes, std::uint8_t byte) {
        return _mm_cmpgt_epi8(bytes, _mm_set1_epi8(static_cast<char>(byte)));
    }

    static std::uint64_t part_bits(Mask mask, unsigned part) {
        return std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(mask))} << (16 * part);
    }

    static Bytes plus(Bytes a, Bytes b) { return _mm_add_epi8(a, b); }

    static Bytes minus(Bytes bytes, std::uint8_t byte) {
        return _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(byte)));
    }

    // 8 x + 2 x by doublings.
    static Bytes times_10(Bytes bytes) {
        const __m128i twice = _mm_add_epi8(bytes, bytes);
        const __m128i four_times = _mm_add_epi8(twice, twice);
        return _mm_add_epi8(_mm_add_epi8(four_times, four_times), twice);
    }

    // Bytes of at most 25: each 16-bit product keeps the low byte's below 256.
    static Bytes times_10_of_digits(Bytes bytes) {
        return _mm_mullo_epi16(bytes, _mm_set1_epi16(10));
    }

    static Bytes kept(Bytes bytes, Mask mask) { return _mm_and_si128(bytes, mask); }

    template <unsigned n>
    static Bytes shifted_in(Bytes bytes, Bytes before) {
        static_assert(n > 0 && n < 8);
        return _mm_or_si128(_mm_slli_si128(bytes, n), _mm_srli_si128(before, 16 - n));
    }

    static Bytes zero() { return _mm_setzero_si128(); }
};

}  // namespace quorbel
