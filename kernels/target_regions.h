// QUORBEL_AVX2_BEGIN and QUORBEL_AVX2_END enclose code compiled for AVX2 (with BMI1, BMI2 and
// POPCNT), QUORBEL_SSSE3_BEGIN and QUORBEL_SSSE3_END code compiled for SSSE3, in a file whose
// other code runs on every x86-64 processor: the functions defined between them are compiled for
// those instruction sets, every other function as the build says. What such code includes from
// elsewhere is included before the region begins, so that it stays compiled for every processor
// and may be inlined into the region's code.
#pragma once

#if defined(__clang__)
#define QUORBEL_AVX2_BEGIN \
    _Pragma(               \
        "clang attribute push(__attribute__((target(\"avx2,bmi,bmi2,popcnt\"))), \
            apply_to = function)")
#define QUORBEL_AVX2_END _Pragma("clang attribute pop")
#define QUORBEL_SSSE3_BEGIN \
    _Pragma("clang attribute push(__attribute__((target(\"ssse3\"))), apply_to = function)")
#define QUORBEL_SSSE3_END _Pragma("clang attribute pop")
#else
#define QUORBEL_AVX2_BEGIN \
    _Pragma("GCC push_options") _Pragma("GCC target(\"avx2,bmi,bmi2,popcnt\")")
#define QUORBEL_AVX2_END _Pragma("GCC pop_options")
#define QUORBEL_SSSE3_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"ssse3\")")
#define QUORBEL_SSSE3_END _Pragma("GCC pop_options")
#endif
