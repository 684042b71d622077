// varied_bytes gives the bytes of a file for the tests of listings made from files: they differ
// from one place to the next, as a real file's do, and are the same on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorbel::testing {

inline std::string varied_bytes(std::size_t size) {
    std::string bytes;
    std::uint64_t state = 88172645463325252U;
    for (std::size_t i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        bytes += static_cast<char>(state >> 56);
    }
    return bytes;
}

}  // namespace quorbel::testing
