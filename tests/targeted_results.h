// The results for the tests (tests/instruction_results.h) of AVX2, which not every x86-64
// processor has, from code compiled for it: to be called only where the processor runs the AVX2
// kernel. The gather is AVX2's own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/classified_text.h"
#include "tests/primitive_results.h"

namespace quorbel::testing {

PrimitiveResults avx2_primitive_results(const Vector& v, const Vector& other, const Vector& before,
                                        std::size_t n);
void avx2_classify_three_blocks(ClassifiedText& text);
std::size_t avx2_gather(std::uint8_t* bytes, const std::uint8_t* values, std::uint64_t valued_ends);

}  // namespace quorbel::testing
