/*
 * Runs the kernels' shared primitives, the classification of three blocks and the gather with
 * Ssse3Instructions, and offers the results as ordinary functions that tests can call. Nothing is
 * compiled where QUORBEL_SSSE3_KERNEL is zero.
 */
#include "kernels/instruction_sets.h"
#include "tests/targeted_results.h"

#if QUORBEL_SSSE3_KERNEL

#include <tmmintrin.h>

// Has to be defined before kernel_code.h is included: the functions below look for the templates
// in this namespace.
#define QUORBEL_KERNEL_NAMESPACE ssse3_tested
#include "kernels/kernel_code.h"
#include "kernels/sse2_instructions.h"
#include "kernels/target_regions.h"

QUORBEL_SSSE3_BEGIN
#include "kernels/ssse3_instructions.h"
#include "tests/instruction_results.h"

namespace quorbel::testing {

PrimitiveResults ssse3_primitive_results(const Vector& v, const Vector& other, const Vector& before,
                                         std::size_t n) {
    return ssse3_tested::primitive_results<Ssse3Instructions>(v, other, before, n);
}

void ssse3_classify_three_blocks(ClassifiedText& text) {
    ssse3_tested::classify_three_blocks<Ssse3Instructions>(text);
}

std::size_t ssse3_gather(std::uint8_t* bytes, const std::uint8_t* values, std::uint64_t takes) {
    return Ssse3Instructions::gather(bytes, values, takes);
}

}  // namespace quorbel::testing
QUORBEL_SSSE3_END

#endif
