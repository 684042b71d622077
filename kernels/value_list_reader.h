// read_data_bytes is the fast reader of a value list: it gives exactly what next_data_byte gives
// when called again and again, working from the entries that a kernel found in a classified text
// (kernels/entries.h), block by block across the lines that each block holds. It stores at most
// `capacity` values in `bytes` and returns their count. When the list ends first, `position`
// becomes nullptr; otherwise it is left where the next value may start. The list runs from
// `position` to `end` or to a NUL before it, and a NUL stands at `end`, all within `text`. A text
// of n bytes holds at most n values.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/classified_text.h"

namespace quorbel {

std::size_t read_data_bytes(ClassifiedText& text, const char* end, std::uint8_t* bytes,
                            std::size_t capacity, const char*& position);

}  // namespace quorbel
