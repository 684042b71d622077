// The AVX2 instruction set's results for the tests (tests/instruction_results.h), from code
// compiled for AVX2: to be called only where the processor runs the AVX2 kernel.
#pragma once

#include <cstddef>

#include "kernels/classified_text.h"
#include "tests/primitive_results.h"

namespace quorbel::testing {

PrimitiveResults avx2_primitive_results(const Vector& v, const Vector& other, const Vector& before,
                                        std::size_t n);

void avx2_classify_three_blocks(ClassifiedText& text);

}  // namespace quorbel::testing
