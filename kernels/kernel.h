// A kernel is the code of one instruction set for the work that sets the programs' speed:
// classifying the bytes of standard input once, as they arrive, finding in those classes the
// entries of value lists and the values of the common ones, and reading lists from them
// (kernels/value_list_reader.h). Every kernel gives exactly the results of the portable one, which
// is the definition and runs on any processor; chosen_kernel is the one the program uses, and
// available_kernels every one this build has and this processor can run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kernels/classified_text.h"
#include "kernels/instruction_sets.h"

namespace quorbel {

struct Kernel {
    const char* name;

    // Classifies bytes `from` to `to` of `text`, which have just been written after the bytes
    // before `from`: the blocks that hold them, whole, and the entries of those blocks and of the
    // one before, whose entries may go on into them. `to` is greater than `from` and at most
    // ClassifiedText::capacity.
    void (*classify)(ClassifiedText& text, std::size_t from, std::size_t to);

    // read_data_bytes (kernels/value_list_reader.h) as this kernel's instruction set reads lists,
    // when it reads them in a way of its own; nullptr otherwise.
    std::size_t (*read_data_bytes)(const ClassifiedText& text, const char* end, std::uint8_t* bytes,
                                   std::size_t capacity, const char*& position);
};

extern const Kernel portable_kernel;
#if QUORBEL_SSE2_KERNEL
extern const Kernel sse2_kernel;
#endif
#if QUORBEL_AVX2_KERNEL
extern const Kernel avx2_kernel;
#endif
#if QUORBEL_NEON_KERNEL
extern const Kernel neon_kernel;
#endif
#if QUORBEL_WASM_SIMD128_KERNEL
extern const Kernel wasm_simd128_kernel;
#endif

const Kernel& chosen_kernel();

std::span<const Kernel* const> available_kernels();

}  // namespace quorbel
