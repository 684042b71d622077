// The limits of a listing as quorbel reads it: a line is at most 499 bytes, its line feed
// included, the byte 0x1A ends the input, and line numbers go up to 2147483647. Every message
// and every bound of the programs takes its number from these names.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorbel {

// The most bytes of a line up to and including its LF; a longer one is read as lines of this
// many bytes and then the rest.
inline constexpr std::size_t max_line_length = 499;

// The byte that marks the end of the input.
inline constexpr char end_of_input_byte = 0x1A;

// The largest line number that can be accepted: the numbering rule (listing/line_verdict.h)
// compares line numbers as signed 32-bit numbers.
inline constexpr std::int32_t largest_line_number = INT32_MAX;

}  // namespace quorbel
