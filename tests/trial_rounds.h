// The rounds of the tests' random trials: all of them in a build whose tests run at full speed,
// and the share QUORBEL_TEST_ROUNDS_PERCENT where every round costs many times as much, under the
// sanitizers or an emulator. The fuzz targets explore further.
#pragma once

#ifndef QUORBEL_TEST_ROUNDS_PERCENT
#define QUORBEL_TEST_ROUNDS_PERCENT 100
#endif

namespace quorbel::testing {

// The build's share of `full` rounds, at least one.
constexpr int rounds(int full) {
    const long long share = static_cast<long long>(full) * QUORBEL_TEST_ROUNDS_PERCENT / 100;
    return share > 0 ? static_cast<int>(share) : 1;
}

}  // namespace quorbel::testing
