// read_data_bytes reads a whole value list at once: it stores in `bytes` the values that
// next_data_byte yields from `position` on, called again at each position it returns, and
// returns their count. After `capacity` values it stops and leaves `position` where the next one
// may start; when the list ends first, `position` is set to nullptr. A text of n bytes holds at
// most n values. It reads nothing past the NUL. No heap, no exceptions, no state.
//
// It is the fast path of the run: the commas of a line are found 64 bytes at a time, so the
// common entries between them are read side by side; every other entry goes to next_data_byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorbel {

std::size_t read_data_bytes(std::uint8_t* bytes, std::size_t capacity, const char*& position);

}  // namespace quorbel
