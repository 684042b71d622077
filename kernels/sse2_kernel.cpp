// The SSE2 kernel, for x86-64, where SSE2 is always present.

#include "kernels/kernel.h"

#if QUORBEL_SSE2_KERNEL

#define QUORBEL_KERNEL_NAMESPACE sse2_code
#include "kernels/entries.h"
#include "kernels/sse2_instructions.h"

namespace quorbel {

const Kernel sse2_kernel = {
    "sse2",
    &sse2_code::classify_text<Sse2Instructions, true>,
    nullptr,
};

}  // namespace quorbel

#endif
