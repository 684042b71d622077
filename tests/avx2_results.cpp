/*
 * Builds the shared kernel and test templates for AVX2 in a namespace of their own, and wraps them
 * in plain functions that the tests can call.
 */
#include "kernels/instruction_sets.h"
#include "tests/targeted_results.h"

#if QUORBEL_AVX2_KERNEL

#include <immintrin.h>

#define QUORBEL_KERNEL_NAMESPACE avx2_tested
#include "kernels/kernel_code.h"
#include "kernels/target_regions.h"

// The region opens after the common headers, so that just the AVX2 instructions, the result
// templates and the wrappers below are compiled inside it.
QUORBEL_AVX2_BEGIN
#include "kernels/avx2_instructions.h"
#include "tests/instruction_results.h"

namespace quorbel::testing {

PrimitiveResults avx2_primitive_results(const Vector& v, const Vector& other, const Vector& before,
                                        std::size_t n) {
    return avx2_tested::primitive_results<Avx2Instructions>(v, other, before, n);
}

void avx2_classify_three_blocks(ClassifiedText& text) {
    avx2_tested::classify_three_blocks<Avx2Instructions>(text);
}

std::size_t avx2_gather(std::uint8_t* bytes, const std::uint8_t* values,
                        std::uint64_t valued_ends) {
    return Avx2Instructions::gather(bytes, values, valued_ends);
}

}  // namespace quorbel::testing
QUORBEL_AVX2_END

#endif
