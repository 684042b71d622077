#include "tests/avx2_results.h"

#include "kernels/instruction_sets.h"

#if QUORBEL_AVX2_KERNEL

#include <immintrin.h>

#define QUORBEL_KERNEL_NAMESPACE avx2_tested
#include "kernels/avx2_target.h"
#include "kernels/kernel_code.h"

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

}  // namespace quorbel::testing
QUORBEL_AVX2_END

#endif
