// The portable kernel: the definition of every kernel's results, and what every processor
// without a kernel of its own runs. Its decimal values would cost more than reading decimal
// entries one at a time from their words.

#define QUORBEL_KERNEL_NAMESPACE portable_code
#include "kernels/entries.h"
#include "kernels/kernel.h"
#include "kernels/portable_instructions.h"

namespace quorbel {

const Kernel portable_kernel = {
    "portable",
    &portable_code::classify_text<PortableInstructions, false>,
    nullptr,
};

}  // namespace quorbel
