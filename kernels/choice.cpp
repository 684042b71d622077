// The one place that chooses a kernel: the first of the kernels this build holds and this
// processor runs, best first.

#include <array>
#include <cstddef>

#include "kernels/kernel.h"

namespace quorbel {
namespace {

#if QUORBEL_AVX2_KERNEL
// Whether the processor, and the system for its registers, run the AVX2 kernel's code.
bool runs_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("bmi") != 0 &&
           __builtin_cpu_supports("bmi2") != 0 && __builtin_cpu_supports("popcnt") != 0;
}
#endif

struct Kernels {
    std::array<const Kernel*, 3> best_first{};
    std::size_t count = 0;

    Kernels() {
#if QUORBEL_AVX2_KERNEL
        if (runs_avx2()) {
            best_first[count++] = &avx2_kernel;
        }
#endif
#if QUORBEL_SSE2_KERNEL
        best_first[count++] = &sse2_kernel;
#endif
#if QUORBEL_NEON_KERNEL
        best_first[count++] = &neon_kernel;
#endif
#if QUORBEL_WASM_SIMD128_KERNEL
        best_first[count++] = &wasm_simd128_kernel;
#endif
        best_first[count++] = &portable_kernel;
    }
};

const Kernels& kernels() {
    static const Kernels found;
    return found;
}

}  // namespace

const Kernel& chosen_kernel() {
    return *kernels().best_first.front();
}

std::span<const Kernel* const> available_kernels() {
    return {kernels().best_first.data(), kernels().count};
}

}  // namespace quorbel
