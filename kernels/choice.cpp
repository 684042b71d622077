// The one place that chooses a kernel: the first of the kernels this build holds, best first.

#include <array>

#include "kernels/kernel.h"

namespace quorbel {
namespace {

constexpr std::array kernels = {
#if QUORBEL_SSE2_KERNEL
    &sse2_kernel,
#endif
#if QUORBEL_NEON_KERNEL
    &neon_kernel,
#endif
    &portable_kernel,
};

}  // namespace

const Kernel& chosen_kernel() {
    return *kernels.front();
}

std::span<const Kernel* const> available_kernels() {
    return kernels;
}

}  // namespace quorbel
