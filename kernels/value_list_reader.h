// read_data_bytes is the fast reader of a value list: it gives exactly what next_data_byte gives
// when called again and again, working from the entries that a kernel found in a classified text
// (kernels/entries.h), block by block across the lines that each block holds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/classified_text.h"
#include "kernels/kernel.h"
#include "kernels/portable_instructions.h"
#include "listing/whitespace.h"

namespace quorbel {

// read_data_bytes for any list, over the classes of any kernel.
std::size_t read_value_list(const ClassifiedText& text, const char* end, std::uint8_t* bytes,
                            std::size_t capacity, const char*& position);

namespace value_lists {

// No more entries than this end in a block, each with a separator after it.
inline constexpr std::size_t most_valued_ends = block_size / 2;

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

// The values of `valued_ends` in order, from `values` at each bit's place, stored from `bytes` on;
// their count.
inline std::size_t store_taken(std::uint8_t* bytes, const std::uint8_t* values,
                               std::uint64_t valued_ends) {
    std::size_t count = 0;
    for (; valued_ends != 0; valued_ends &= valued_ends - 1) {
        bytes[count++] = values[lowest_bit(valued_ends)];
    }
    return count;
}

// The 64 bits from bit `shift` of `low` on, continued by those of `high`.
inline std::uint64_t bits_from(std::uint64_t low, std::uint64_t high, unsigned shift) {
    return (low >> shift) | ((high << 1) << (63 - shift));
}

// The values of `valued_ends` in order, gathered by the instruction set `Isa` when it has a way of
// its own (`gather`, with the contract of store_taken but for the bytes it may write past the
// values it stores, up to 8 of them).
template <typename Isa>
inline std::size_t gather(std::uint8_t* bytes, const std::uint8_t* values,
                          std::uint64_t valued_ends) {
    if constexpr (requires { Isa::gather(bytes, values, valued_ends); }) {
        return Isa::gather(bytes, values, valued_ends);
    } else {
        return store_taken(bytes, values, valued_ends);
    }
}

// The common list, read at once: from `position`, which is not inside an entry, with no comma
// before its first entry and no control before the LF that ends it, every entry taken whole,
// within 128 bytes of `position`. False, with nothing read, for any other.
template <typename Isa>
inline bool read_common_list(const ClassifiedText& text, const char* end, std::uint8_t* bytes,
                             std::size_t capacity, const char*& position, std::size_t& count) {
    const auto at = static_cast<std::size_t>(position - text.bytes);
    const auto length = static_cast<std::size_t>(end - position);
    // Room for the values and for what a gather may write past them.
    if (length - 1 >= 2 * block_size || end[-1] != '\n' || capacity < 2 * block_size) {
        return false;
    }
    const BlockClasses* const classes = &text.classes[at / block_size];
    const auto shift = static_cast<unsigned>(at % block_size);
    if (((classes->entries & ~classes->starts) >> shift & 1) != 0 ||
        *skip_spaces(position) == ',') {
        return false;
    }
    // The list's first 64 bytes, and those after them; the LF at its end is its one control.
    const std::uint64_t common_list_stops =
        bits_from(classes[0].common_list_stops, classes[1].common_list_stops, shift) &
        first_bytes(length - 1);
    const std::uint64_t valued_ends =
        bits_from(classes[0].valued_ends, classes[1].valued_ends, shift) & first_bytes(length);
    if (length <= block_size) {
        if (common_list_stops != 0) {
            return false;
        }
        count = gather<Isa>(bytes, text.values + at, valued_ends);
        position = nullptr;
        return true;
    }
    const std::size_t rest = length - block_size;
    const std::uint64_t more_common_list_stops =
        bits_from(classes[1].common_list_stops, classes[2].common_list_stops, shift) &
        first_bytes(rest - 1);
    if ((common_list_stops | more_common_list_stops) != 0) {
        return false;
    }
    const std::size_t taken = gather<Isa>(bytes, text.values + at, valued_ends);
    const std::uint64_t more_valued_ends =
        bits_from(classes[1].valued_ends, classes[2].valued_ends, shift) & first_bytes(rest);
    count = taken + gather<Isa>(bytes + taken, text.values + at + block_size, more_valued_ends);
    position = nullptr;
    return true;
}

// read_data_bytes with the gather of `Isa`. It stores at most `capacity` values in `bytes`, whose
// other bytes it may change, and returns their count. When the list ends first, `position`
// becomes nullptr; otherwise it is left where the next value may start. The list runs from
// `position` to `end` or to a NUL before it, and a NUL stands at `end`, all within `text`. A text
// of n bytes holds at most n values. It reads the common list at once and hands every other to
// read_value_list.
template <typename Isa>
inline std::size_t read_data_bytes(const ClassifiedText& text, const char* end, std::uint8_t* bytes,
                                   std::size_t capacity, const char*& position) {
    std::size_t count = 0;
    if (read_common_list<Isa>(text, end, bytes, capacity, position, count)) {
        return count;
    }
    return read_value_list(text, end, bytes, capacity, position);
}

}  // namespace value_lists

// read_data_bytes over a text that `kernel` classified: the kernel's own, if it has one, which a
// kernel whose instruction set gathers the common list's values in its own way has, compiled for
// that instruction set.
inline std::size_t read_data_bytes(const Kernel& kernel, const ClassifiedText& text,
                                   const char* end, std::uint8_t* bytes, std::size_t capacity,
                                   const char*& position) {
    if (kernel.read_data_bytes != nullptr) {
        return kernel.read_data_bytes(text, end, bytes, capacity, position);
    }
    return value_lists::read_data_bytes<PortableInstructions>(text, end, bytes, capacity, position);
}

}  // namespace quorbel
