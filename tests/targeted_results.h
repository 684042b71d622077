// The results for the tests (tests/instruction_results.h) of the instruction sets that not every
// x86-64 processor has, AVX2 and SSSE3, each from code compiled for it: to be called only where
// the processor runs that instruction set's kernel. Each gather is the instruction set's own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/classified_text.h"
#include "tests/primitive_results.h"

namespace quorbel::testing {

PrimitiveResults avx2_primitive_results(const Vector& v, const Vector& other, const Vector& before,
                                        std::size_t n);
void avx2_classify_three_blocks(ClassifiedText& text);
std::size_t avx2_gather(std::uint8_t* bytes, const std::uint8_t* values, std::uint64_t takes);

PrimitiveResults ssse3_primitive_results(const Vector& v, const Vector& other, const Vector& before,
                                         std::size_t n);
void ssse3_classify_three_blocks(ClassifiedText& text);
std::size_t ssse3_gather(std::uint8_t* bytes, const std::uint8_t* values, std::uint64_t takes);

}  // namespace quorbel::testing
