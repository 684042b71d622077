// The WebAssembly SIMD128 kernel, for a build for engines that run WebAssembly's 128-bit SIMD,
// which has no test of the engine at run time: a module with it does not load where the
// engine lacks it.

#include "kernels/kernel.h"

#if QUORBEL_WASM_SIMD128_KERNEL

#define QUORBEL_KERNEL_NAMESPACE wasm_simd128_code
#include "kernels/entries.h"
#include "kernels/wasm_simd128_instructions.h"

namespace quorbel {

const Kernel wasm_simd128_kernel = {
    "simd128",
    &wasm_simd128_code::classify_text<WasmSimd128Instructions, true>,
    nullptr,
};

}  // namespace quorbel

#endif
