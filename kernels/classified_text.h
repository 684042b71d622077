// ClassifiedText holds a text of up to 4096 bytes, the part of standard input that the line
// reader has not yet passed on, with what a kernel finds in it kept beside it, 64 bytes to a
// block: the classes of its bytes, the entries of value lists, and the values of the common
// ones. Bit i of a block's masks stands for byte 64b + i. A kernel classifies each run of bytes
// once, as it is appended (kernels/kernel.h); the line reader frames lines with the classes, and
// the value reader (kernels/value_list_reader.h) reads lists from the entries alone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorbel {

inline constexpr std::size_t block_size = 64;

struct BlockClasses {
    // The classes of the block's bytes (kernels/byte_classes.h).
    std::uint64_t controls = 0;  // 0x00 to 0x1F: line ends, the byte 0x1A, NUL, tab and the rest
    std::uint64_t spaces = 0;    // 0x20 alone
    std::uint64_t commas = 0;    // ,
    std::uint64_t digits = 0;    // 0 to 9
    std::uint64_t zeros = 0;     // 0
    // With the decimal values in ClassifiedText::values: the bytes whose value exceeds 255.
    std::uint64_t above_255 = 0;
    // The entries of value lists (kernels/entries.h): the runs of bytes between the separators,
    // which are the whitespace, the commas and here every other control byte too.
    std::uint64_t separators = 0;
    std::uint64_t entries = 0;  // the bytes of entries
    std::uint64_t starts = 0;   // the first byte of each entry
    std::uint64_t ends = 0;     // the last byte of each entry
    // The spaces that open a gap between entries, before any other separator, and the runs of
    // digits that open an entry with a digit other than 0 (or a 0 alone): what the masks of the
    // next block go on from.
    std::uint64_t opening_spaces = 0;
    std::uint64_t decimal_runs = 0;
    // The ends of the entries of the common forms whose value, at most 255, is in `values`:
    // next_data_byte reads each of them as a whole, and no other byte.
    std::uint64_t valued_ends = 0;
    // Where a reader of a value list stops going on by the masks and looks closer: the ends of
    // the other entries, and the commas after which the list ends.
    std::uint64_t look_closer = 0;
    // Those and every control byte: where the reader of the common list stops.
    std::uint64_t common_list_stops = 0;
};

struct ClassifiedText {
    static constexpr std::size_t capacity = 4096;
    static constexpr std::size_t blocks = capacity / block_size;

    // The text from its first byte on, and after it a block that is read but never matters.
    alignas(64) char bytes[capacity + block_size] = {};
    // A reader may look at this many blocks from the one its position is in on, and a position
    // may be the text's end when the text is full.
    static constexpr std::size_t blocks_looked_at = 3;

    // The classes of the text's blocks, and of the blocks after them that are read but never
    // matter.
    BlockClasses classes[blocks + blocks_looked_at] = {};
    // The value of each entry at its end, for the bytes in `valued_ends`. A kernel may first store
    // there the decimal values of the digit runs (kernels/byte_classes.h).
    std::uint8_t values[capacity + block_size] = {};
};

}  // namespace quorbel
