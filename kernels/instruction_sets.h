// Which kernels this build holds besides the portable one: SSE2 and AVX2 on x86-64, NEON on
// aarch64, and none elsewhere or when the build asks for the portable kernel alone
// (QUORBEL_PORTABLE_ONLY, set by the CMake option QUORBEL_SIMD=OFF); QUORBEL_NO_AVX2 (the CMake
// option QUORBEL_AVX2=OFF) leaves out AVX2 alone. SSE2 and NEON need no check at run time, since
// each is part of its processor's base architecture; AVX2 is chosen only where the processor has
// it.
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

#if QUORBEL_SSE2_KERNEL && !defined(QUORBEL_NO_AVX2) && (defined(__GNUC__) || defined(__clang__))
#define QUORBEL_AVX2_KERNEL 1
#else
#define QUORBEL_AVX2_KERNEL 0
#endif
