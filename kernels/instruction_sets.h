// Which kernels this build holds besides the portable one: SSE2 and AVX2 on x86-64, NEON on
// aarch64, SIMD128 on WebAssembly compiled for it (-msimd128), and none elsewhere or when the
// build asks for the portable kernel alone (QUORBEL_PORTABLE_ONLY, set by the CMake option
// QUORBEL_SIMD=OFF); QUORBEL_NO_AVX2 (the CMake option QUORBEL_AVX2=OFF) leaves out AVX2 alone.
// SSE2, NEON and SIMD128 need no check at run time: SSE2 and NEON are part of their processors'
// base architecture, and a WebAssembly module that holds SIMD128 loads only where the engine runs
// it. AVX2 is chosen only where the processor has it.
#pragma once

#if !defined(QUORBEL_PORTABLE_ONLY) && defined(__x86_64__) && defined(__SSE2__)
#define QUORBEL_SSE2_KERNEL 1
#else
#define QUORBEL_SSE2_KERNEL 0
#endif

#if !defined(QUORBEL_PORTABLE_ONLY) && defined(__aarch64__) && defined(__ARM_NEON)
#define QUORBEL_NEON_KERNEL 1
#else
#define QUORBEL_NEON_KERNEL 0
#endif

#if !defined(QUORBEL_PORTABLE_ONLY) && defined(__wasm_simd128__)
#define QUORBEL_WASM_SIMD128_KERNEL 1
#else
#define QUORBEL_WASM_SIMD128_KERNEL 0
#endif

#if QUORBEL_SSE2_KERNEL && !defined(QUORBEL_NO_AVX2) && (defined(__GNUC__) || defined(__clang__))
#define QUORBEL_AVX2_KERNEL 1
#else
#define QUORBEL_AVX2_KERNEL 0
#endif
