// Parameterised tests that run once for every kernel this machine can run, each instance named
// after its kernel: INSTANTIATE_TEST_SUITE_P(Kernels, Suite, every_kernel(), kernel_name).
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "kernels/kernel.h"

namespace quorbel {

// A test's parameter prints as its kernel's name.
inline void PrintTo(const Kernel* kernel, std::ostream* out) {
    *out << kernel->name;
}

}  // namespace quorbel

namespace quorbel::testing {

inline auto every_kernel() {
    return ::testing::ValuesIn(available_kernels().begin(), available_kernels().end());
}

inline std::string kernel_name(const ::testing::TestParamInfo<const Kernel*>& info) {
    return info.param->name;
}

}  // namespace quorbel::testing
