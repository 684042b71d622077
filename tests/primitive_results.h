// PrimitiveResults: what an instruction set's primitives give on some vectors, as plain bits and
// bytes in a fixed order (tests/instruction_results.h finds them), so that two instruction sets'
// results compare with ==. A vector holds 32 bytes, of which an instruction set of 16-byte
// registers takes the first 16; side_by_side puts the results of two such halves together as
// those of one instruction set of 32-byte registers.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorbel::testing {

using Vector = std::array<std::uint8_t, 32>;

struct PrimitiveResults {
    std::vector<std::uint64_t> bits;  // the bits of each test, bit i for byte i
    std::vector<Vector> bytes;        // the bytes of each operation
    // Whether each part's bits stand in their place among a block's.
    bool parts_in_place = false;
    bool operator==(const PrimitiveResults&) const = default;
};

inline PrimitiveResults side_by_side(const PrimitiveResults& low, const PrimitiveResults& high) {
    PrimitiveResults both = low;
    both.parts_in_place = low.parts_in_place && high.parts_in_place;
    for (std::size_t i = 0; i < both.bits.size() && i < high.bits.size(); ++i) {
        both.bits[i] |= high.bits[i] << 16;
    }
    for (std::size_t i = 0; i < both.bytes.size() && i < high.bytes.size(); ++i) {
        std::copy_n(high.bytes[i].begin(), 16, both.bytes[i].begin() + 16);
    }
    return both;
}

}  // namespace quorbel::testing
