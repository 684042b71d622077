// The SSSE3 kernel, for the x86-64 processors that have SSSE3 and not the AVX2 kernel's
// instruction sets, which choice.cpp asks the processor for before it chooses it.

#include "kernels/kernel.h"

#if QUORBEL_SSSE3_KERNEL

#include <tmmintrin.h>

#define QUORBEL_KERNEL_NAMESPACE ssse3_code
#include "kernels/kernel_code.h"
#include "kernels/sse2_instructions.h"
#include "kernels/target_regions.h"
#include "kernels/value_list_reader.h"

QUORBEL_SSSE3_BEGIN
#include "kernels/entries.h"
#include "kernels/ssse3_instructions.h"

namespace quorbel::ssse3_code {

void classify(ClassifiedText& text, std::size_t from, std::size_t to) {
    classify_text<Ssse3Instructions, true>(text, from, to);
}

// Flattened, so that the gather is compiled into it for SSSE3 with the rest.
[[gnu::flatten]] std::size_t read_list(const ClassifiedText& text, const char* end,
                                       std::uint8_t* bytes, std::size_t capacity,
                                       const char*& position) {
    return value_lists::read_data_bytes<Ssse3Instructions>(text, end, bytes, capacity, position);
}

}  // namespace quorbel::ssse3_code
QUORBEL_SSSE3_END

namespace quorbel {

const Kernel ssse3_kernel = {
    "ssse3",
    &ssse3_code::classify,
    &ssse3_code::read_list,
};

}  // namespace quorbel

#endif
