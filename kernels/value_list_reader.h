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

// The values of `takes` in order, from `values` at each bit's place, stored from `bytes` on; their
// count. Two at a time, so that the loop waits on half as many branches.
inline std::size_t store_taken(std::uint8_t* bytes, const std::uint8_t* values,
                               std::uint64_t takes) {
    std::uint8_t* out = bytes;
    while (takes != 0) {
        const unsigned first = lowest_bit(takes);
        takes &= takes - 1;
        out[0] = values[first];
        if (takes == 0) {
            return static_cast<std::size_t>(out + 1 - bytes);
        }
        const unsigned second = lowest_bit(takes);
        takes &= takes - 1;
        out[1] = values[second];
        out += 2;
    }
    return static_cast<std::size_t>(out - bytes);
}

// The common list, read at once: from `position`, which is not inside an entry, with no comma
// before its first entry and no control but the LF at the text's end, every entry taken whole up
// to that LF, within 128 bytes of `position`. False, with nothing read, for any other. A list of
// up to 64 bytes is read from one mask of the takes, a longer one block by block.
inline bool read_common_list(ClassifiedText& text, const char* end, std::uint8_t* bytes,
                             std::size_t capacity, const char*& position, std::size_t& count) {
    const auto at = static_cast<std::size_t>(position - text.bytes);
    const auto length = static_cast<std::size_t>(end - position);
    if (length - 1 >= 2 * block_size || end[-1] != '\n' || capacity < 3 * most_takes) {
        return false;
    }
    // The list's bytes in the block of its first byte, and in the next two.
    const BlockClasses* classes = &text.classes[at / block_size];
    const std::size_t shift = at % block_size;
    std::size_t left = shift + length;
    const std::uint64_t from = ~std::uint64_t{0} << shift;
    std::uint64_t range = from & first_bytes(left);
    const std::uint64_t starts = classes->starts & range;
    if (starts == 0 || (classes->entries & ~classes->starts & from & (0 - from)) != 0 ||
        (classes->commas & range & below_lowest(starts)) != 0) {
        return false;
    }
    // The LF, the list's last byte, is its only control, before the first entry too.
    const std::uint64_t lf = std::uint64_t{1} << ((left - 1) % block_size);
    std::uint64_t controls = classes->controls & range;
    range &= ~below_lowest(starts);
    if (length <= block_size) {
        const BlockClasses& second = classes[1];
        const std::uint64_t in_second = left > block_size ? first_bytes(left - block_size) : 0;
        const bool lf_in_first = left <= block_size;
        const std::uint64_t other_controls =
            (controls ^ (lf_in_first ? lf : 0)) |
            ((second.controls & in_second) ^ (lf_in_first ? 0 : lf));
        if (other_controls != 0 || ((classes->stops & range) | (second.stops & in_second)) != 0) {
            return false;
        }
        // The takes as one mask from `at` on, whose values stand from `at` on.
        const std::uint64_t takes = ((classes->takes & range) >> shift) |
                                    (((second.takes & in_second) << 1) << (block_size - 1 - shift));
        count = store_taken(bytes, text.values + at, takes);
        position = nullptr;
        return true;
    }
    std::uint8_t* out = bytes;
    for (const std::uint8_t* values = text.values + at - shift;; values += block_size) {
        const bool last = left <= block_size;
        if ((classes->stops & range) != 0 || (controls ^ (last ? lf : 0)) != 0) {
            return false;
        }
        out += store_taken(out, values, classes->takes & range);
        if (last) {
            count = static_cast<std::size_t>(out - bytes);
            position = nullptr;
            return true;
        }
        ++classes;
        left -= block_size;
        range = first_bytes(left);
        controls = classes->controls & range;
    }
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
