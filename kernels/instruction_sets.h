// Which kernels this build holds besides the portable one: SSE2 on x86-64, NEON on aarch64, and
// none elsewhere or when the build asks for the portable kernel alone (QUORBEL_PORTABLE_ONLY,
// set by the CMake option QUORBEL_SIMD=OFF). Neither needs a check at run time: each instruction
// set is part of its processor's base architecture.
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
