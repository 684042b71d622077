// QUORBEL_AVX2_BEGIN/_END enclose the code of a file compiled for AVX2 (with BMI1, BMI2 and
// POPCNT); the file's other code runs on every x86-64 processor, and so does what the enclosed
// code includes from elsewhere, included before them.
#pragma once

#if defined(__clang__)
#define QUORBEL_AVX2_BEGIN \
    _Pragma(               \
        "clang attribute push(__attribute__((target(\"avx2,bmi,bmi2,popcnt\"))), \
            apply_to = function)")
#define QUORBEL_AVX2_END _Pragma("clang attribute pop")
#else
#define QUORBEL_AVX2_BEGIN \
    _Pragma("GCC push_options") _Pragma("GCC target(\"avx2,bmi,bmi2,popcnt\")")
#define QUORBEL_AVX2_END _Pragma("GCC pop_options")
#endif
