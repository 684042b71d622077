// The AVX2 kernel, for the x86-64 processors that have AVX2, BMI1, BMI2 and POPCNT, which
// choice.cpp asks the processor for before it chooses it.

#include "kernels/kernel.h"

#if QUORBEL_AVX2_KERNEL

#include <immintrin.h>

#define QUORBEL_KERNEL_NAMESPACE avx2_code
#include "kernels/kernel_code.h"
#include "kernels/target_regions.h"
#include "kernels/value_list_reader.h"

QUORBEL_AVX2_BEGIN
#include "kernels/avx2_instructions.h"
#include "kernels/entries.h"

namespace quorbel::avx2_code {

void classify(ClassifiedText& text, std::size_t from, std::size_t to) {
    classify_text<Avx2Instructions, true>(text, from, to);
}

// Flattened, so that the gather is compiled into it for AVX2 with the rest.
[[gnu::flatten]] std::size_t read_list(const ClassifiedText& text, const char* end,
                                       std::uint8_t* bytes, std::size_t capacity,
                                       const char*& position) {
    return value_lists::read_data_bytes<Avx2Instructions>(text, end, bytes, capacity, position);
}

}  // namespace quorbel::avx2_code
QUORBEL_AVX2_END

namespace quorbel {

const Kernel avx2_kernel = {
    "avx2",
    &avx2_code::classify,
    &avx2_code::read_list,
};

}  // namespace quorbel

#endif
