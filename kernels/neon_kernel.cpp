// The NEON kernel, for aarch64, where NEON is always present.

#include "kernels/kernel.h"

#if QUORBEL_NEON_KERNEL

#define QUORBEL_KERNEL_NAMESPACE neon_code
#include "kernels/entries.h"
#include "kernels/neon_instructions.h"

namespace quorbel {

const Kernel neon_kernel = {
    "neon",
    &neon_code::classify_text<NeonInstructions, true>,
    nullptr,
};

}  // namespace quorbel

#endif
