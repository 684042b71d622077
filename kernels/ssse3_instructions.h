// The SSSE3 instruction set: the SSE2 primitives, with shifted_in done by one alignment of two
// registers and the common list's values gathered by shuffles. Only code compiled for SSSE3
// includes it (kernels/target_regions.h), after kernels/sse2_instructions.h.
#pragma once

#include <tmmintrin.h>

#include <cstddef>
#include <cstdint>

#include "kernels/shuffle_gather.h"
#include "kernels/sse2_instructions.h"

namespace quorbel {

struct Ssse3Instructions : Sse2Instructions {
    template <unsigned n>
    static Bytes shifted_in(Bytes bytes, Bytes before) {
        static_assert(n > 0 && n < 8);
        return _mm_alignr_epi8(bytes, before, 16 - n);
    }

    static std::size_t gather(std::uint8_t* bytes, const std::uint8_t* values,
                              std::uint64_t takes) {
        return gather_by_shuffles<Ssse3Instructions>(bytes, values, takes);
    }
};

}  // namespace quorbel
