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

// read_data_bytes for any list.
std::size_t read_value_list(ClassifiedText& text, const char* end, std::uint8_t* bytes,
                            std::size_t capacity, const char*& position);

namespace value_lists {

// No more entries than this end in a block, each with a separator after it.
inline constexpr std::size_t most_takes = block_size / 2;

inline unsigned lowest_bit(std::uint64_t bits) {
    return static_cast<unsigned>(__builtin_ctzll(bits));
}

// The bits below the lowest set bit of `bits`; all of them when none is set.
inline std::uint64_t below_lowest(std::uint64_t bits) {
    return (bits & (0 - bits)) - 1;
}

// The bits of the first `count` bytes of a block.
inline std::uint64_t first_bytes(std::size_t count) {
    return count < block_size ? (std::uint64_t{1} << count) - 1 : ~std::uint64_t{0};
}

// The masks of `field` for the 64 bytes from byte `at` on.
inline std::uint64_t window(const ClassifiedText& text, std::uint64_t BlockClasses::*field,
                            std::size_t at) {
    const BlockClasses* const classes = &text.classes[at / block_size];
    const std::size_t shift = at % block_size;
    const std::uint64_t low = classes->*field >> shift;
    return shift == 0 ? low : low | (classes[1].*field << (block_size - shift));
}

// The common list, read at once: from `position`, which is not inside an entry, with no comma
// before its first entry and no control but the LF at the text's end, every entry taken whole up
// to that LF, within 64 bytes of `position`. False, with nothing read, for any other.
inline bool read_common_list(ClassifiedText& text, const char* end, std::uint8_t* bytes,
                             std::size_t capacity, const char*& position, std::size_t& count) {
    const auto at = static_cast<std::size_t>(position - text.bytes);
    const auto length = static_cast<std::size_t>(end - position);
    if (length - 1 >= block_size || end[-1] != '\n' || capacity < most_takes) {
        return false;
    }
    const std::uint64_t range = first_bytes(length);
    const std::uint64_t starts = window(text, &BlockClasses::starts, at) & range;
    const std::uint64_t inside = window(text, &BlockClasses::entries, at) & ~starts & 1;
    const std::uint64_t before_first = below_lowest(starts);
    // The LF at the end is the list's only control.
    const std::uint64_t controls = window(text, &BlockClasses::controls, at) & range;
    if (starts == 0 || inside != 0 || controls != std::uint64_t{1} << (length - 1) ||
        (window(text, &BlockClasses::commas, at) & before_first) != 0 ||
        (window(text, &BlockClasses::stops, at) & range & ~before_first) != 0) {
        return false;
    }
    std::uint8_t* out = bytes;
    const std::uint8_t* const values = text.values + at;
    for (std::uint64_t taken = window(text, &BlockClasses::takes, at) & range; taken != 0;
         taken &= taken - 1) {
        *out++ = values[lowest_bit(taken)];
    }
    count = static_cast<std::size_t>(out - bytes);
    position = nullptr;
    return true;
}

}  // namespace value_lists

inline std::size_t read_data_bytes(ClassifiedText& text, const char* end, std::uint8_t* bytes,
                                   std::size_t capacity, const char*& position) {
    std::size_t count = 0;
    if (value_lists::read_common_list(text, end, bytes, capacity, position, count)) {
        return count;
    }
    return read_value_list(text, end, bytes, capacity, position);
}

}  // namespace quorbel
