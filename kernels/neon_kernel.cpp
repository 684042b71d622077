// The NEON kernel, for aarch64, where NEON is always present.

#include "kernels/kernel.h"

#if QUORBEL_NEON_KERNEL

#include "kernels/entries.h"
#include "kernels/neon_instructions.h"

namespace quorbel {

const Kernel neon_kernel = {
    "neon",
    &classify_text<NeonInstructions, true>,
};

}  // namespace quorbel

#endif
