// The AVX2 instruction set, which x86-64 processors have from 2013 on: the primitives of
// kernels/portable_instructions.h on one 32-byte register, with the results of the portable ones
// on its two halves, the second following the first, and a gather of the common list's values
// (value_lists::gather in kernels/value_list_reader.h). A mask holds 0xFF in each byte that passed.
// Only code compiled for AVX2 includes it (kernels/target_regions.h), with BMI1, BMI2 and POPCNT.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "kernels/shuffle_gather.h"

namespace quorbel {

struct Avx2Instructions {
    using Bytes = __m256i;
    using Mask = __m256i;

    static constexpr std::size_t width = 32;

    static Bytes load(const void* at) {
        return _mm256_loadu_si256(static_cast<const __m256i*>(at));
    }

    static void store(void* at, Bytes bytes) {
        _mm256_storeu_si256(static_cast<__m256i*>(at), bytes);
    }

    static Mask equal(Bytes bytes, std::uint8_t byte) {
        return _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(byte)));
    }

    // After subtracting `low`, the bytes at most high - low, unsigned.
    static Mask between(Bytes bytes, std::uint8_t low, std::uint8_t high) {
        const __m256i offset = _mm256_sub_epi8(bytes, _mm256_set1_epi8(static_cast<char>(low)));
        return _mm256_cmpeq_epi8(
            _mm256_min_epu8(offset, _mm256_set1_epi8(static_cast<char>(high - low))), offset);
    }

    static Mask greater(Bytes bytes, std::uint8_t byte) {
        return _mm256_cmpgt_epi8(bytes, _mm256_set1_epi8(static_cast<char>(byte)));
    }

    static std::uint64_t part_bits(Mask mask, unsigned part) {
        return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(mask))} << (32 * part);
    }

    static Bytes plus(Bytes a, Bytes b) { return _mm256_add_epi8(a, b); }

    static Bytes minus(Bytes bytes, std::uint8_t byte) {
        return _mm256_sub_epi8(bytes, _mm256_set1_epi8(static_cast<char>(byte)));
    }

    // 8 x + 2 x by doublings.
    static Bytes times_10(Bytes bytes) {
        const __m256i twice = _mm256_add_epi8(bytes, bytes);
        const __m256i four_times = _mm256_add_epi8(twice, twice);
        return _mm256_add_epi8(_mm256_add_epi8(four_times, four_times), twice);
    }

    // Bytes of at most 25: each 16-bit product keeps the low byte's below 256.
    static Bytes times_10_of_digits(Bytes bytes) {
        return _mm256_mullo_epi16(bytes, _mm256_set1_epi16(10));
    }

    static Bytes kept(Bytes bytes, Mask mask) { return _mm256_and_si256(bytes, mask); }

    // The 16 bytes that end `before` and the 16 that open `bytes` side by side, from which each
    // half of the register takes the bytes `n` places before its own.
    template <unsigned n>
    static Bytes shifted_in(Bytes bytes, Bytes before) {
        static_assert(n > 0 && n < 8);
        return _mm256_alignr_epi8(bytes, _mm256_permute2x128_si256(before, bytes, 0x21), 16 - n);
    }

    static Bytes zero() { return _mm256_setzero_si256(); }

    static std::size_t gather(std::uint8_t* bytes, const std::uint8_t* values,
                              std::uint64_t valued_ends) {
        return gather_by_shuffles<Avx2Instructions>(bytes, values, valued_ends);
    }
};

}  // namespace quorbel
