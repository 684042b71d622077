// The block masks with SSE2, which every x86-64 processor has: four 16-byte compares a class,
// each gathered with movemask. They must equal portable::value_masks and
// portable::framing_masks for every block, and hold no rule of their own.
#pragma once

#include <emmintrin.h>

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

inline FramingMasks framing_masks(const unsigned char* at) {
    const Block block = load(at);
    return {mask_of(block, [](__m128i b) {
        return _mm_or_si128(_mm_or_si128(equal_to(b, '\n'), equal_to(b, '\r')), equal_to(b, 0x1A));
    })};
}

}  // namespace quorbel::sse2
