// The block masks with SSE2, which every x86-64 processor has: four 16-byte compares a class,
// each gathered with movemask. They must equal portable::value_masks and
// portable::framing_masks for every block, and hold no rule of their own.
#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "kernels/block_masks.h"

namespace quorbel::sse2 {

// The 64 bytes from `block` on as four vectors.
struct Block {
    __m128i part[4];
};

inline Block load(const void* block) {
    const auto* const at = static_cast<const __m128i*>(block);
    return {{_mm_loadu_si128(at), _mm_loadu_si128(at + 1), _mm_loadu_si128(at + 2),
             _mm_loadu_si128(at + 3)}};
}

// Bit i set when `test` finds byte i of the block in the class.
template <typename Test>
std::uint64_t mask_of(const Block& block, Test test) {
    std::uint64_t mask = 0;
    for (int i = 0; i < 4; ++i) {
        const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(test(block.part[i])));
        mask |= std::uint64_t{bits} << (16 * i);
    }
    return mask;
}

inline __m128i equal_to(__m128i bytes, char byte) {
    return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte));
}

// Bytes from `low` to `high`: after subtracting `low`, those at most high - low, unsigned.
inline __m128i between(__m128i bytes, char low, char high) {
    const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8(low));
    return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(static_cast<char>(high - low))),
                          offset);
}

// Bit 5 set: A to Z become a to z, and no other byte becomes a letter.
inline __m128i lower(__m128i bytes) {
    return _mm_or_si128(bytes, _mm_set1_epi8(0x20));
}

inline ValueMasks value_masks(const char* at) {
    const Block block = load(at);
    return {
        mask_of(block, [](__m128i b) { return between(b, '0', '9'); }),
        mask_of(block, [](__m128i b) { return equal_to(b, '0'); }),
        mask_of(block, [](__m128i b) { return equal_to(b, ','); }),
        mask_of(block, [](__m128i b) { return equal_to(b, ' '); }),
        mask_of(block,
                [](__m128i b) { return _mm_or_si128(equal_to(b, ' '), between(b, '\t', '\r')); }),
        mask_of(block, [](__m128i b) { return equal_to(b, '\0'); }),
    };
}

inline LetterMasks letter_masks(const char* at) {
    const Block block = load(at);
    return {
        mask_of(block, [](__m128i b) { return between(lower(b), 'a', 'f'); }),
        mask_of(block, [](__m128i b) { return equal_to(lower(b), 'x'); }),
    };
}

// Each byte times 10, modulo 256: 8 x + 2 x by doublings.
inline __m128i times_10(__m128i bytes) {
    const __m128i twice = _mm_add_epi8(bytes, bytes);
    const __m128i four_times = _mm_add_epi8(twice, twice);
    return _mm_add_epi8(_mm_add_epi8(four_times, four_times), twice);
}

// Each byte's neighbour `n` bytes before it, the first ones from `before`.
template <int n>
__m128i bytes_before(__m128i bytes, __m128i before) {
    return _mm_or_si128(_mm_slli_si128(bytes, n), _mm_srli_si128(before, 16 - n));
}

inline DecimalValues decimal_values(const char* at) {
    const Block block = load(at);
    DecimalValues values{};
    // The part before: its digit values, and the values of its runs' last two digits (0 in the
    // bytes that are no digits).
    __m128i digits_before = _mm_setzero_si128();
    __m128i pairs_before = _mm_setzero_si128();
    for (std::size_t i = 0; i < 4; ++i) {
        const __m128i offset = _mm_sub_epi8(block.part[i], _mm_set1_epi8('0'));
        const __m128i marks = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset);
        const __m128i digits = _mm_and_si128(offset, marks);
        // Each byte of at most 25 times 10 in the 16-bit lanes: the low byte's product stays
        // below 256, so none carries into the high byte.
        const __m128i pairs = _mm_add_epi8(
            digits, _mm_and_si128(
                        _mm_mullo_epi16(bytes_before<1>(digits, digits_before), _mm_set1_epi16(10)),
                        marks));
        // The value of the one or two digits before each digit in its run, at most 99.
        const __m128i tens = _mm_and_si128(bytes_before<1>(pairs, pairs_before), marks);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(values.low + 16 * i),
                         _mm_add_epi8(digits, times_10(tens)));
        // 10 tens + digit exceeds 255 when tens exceeds 25, or is 25 and the digit exceeds 5;
        // both are below 128, so the signed compares are exact.
        const __m128i above = _mm_or_si128(_mm_cmpgt_epi8(tens, _mm_set1_epi8(25)),
                                           _mm_and_si128(_mm_cmpeq_epi8(tens, _mm_set1_epi8(25)),
                                                         _mm_cmpgt_epi8(digits, _mm_set1_epi8(5))));
        values.above_255 |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(above))}
                            << (16 * i);
        digits_before = digits;
        pairs_before = pairs;
    }
    return values;
}

inline FramingMasks framing_masks(const unsigned char* at) {
    const Block block = load(at);
    return {mask_of(block, [](__m128i b) {
        return _mm_or_si128(_mm_or_si128(equal_to(b, '\n'), equal_to(b, '\r')), equal_to(b, 0x1A));
    })};
}

}  // namespace quorbel::sse2
