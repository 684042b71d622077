// find_entries finds the entries of value lists in blocks of a classified text, from the classes
// of their bytes alone, once for every line that the blocks hold: which entries next_data_byte
// reads as a whole (`valued_ends`, with their values in ClassifiedText::values) and where a reader
// of a list must stop and look closer (`look_closer`). Every mask of a block goes on from the one
// before it, so that an entry or a gap may cross from block to block. Each kernel instantiates it
// with whether its classification left the decimal values in ClassifiedText::values.
//
// Kernel code (kernels/kernel_code.h): each kernel file compiles it in a namespace of its own.
#pragma once

#include "kernels/byte_classes.h"
#include "kernels/kernel_code.h"

namespace quorbel::QUORBEL_KERNEL_NAMESPACE {

// An entry is a run of bytes that are neither whitespace nor a comma. Between two entries
// next_data_byte passes spaces and one comma, and the number reader then passes any whitespace.
// So the next entry is read from its first byte unless a second comma stands in the gap before
// it: a comma after the gap's first byte that is neither a space nor an entry byte (a comma, a
// tab, a CR). There the list ends. An entry of a common form (entry_value)
// is read as a whole; every other entry is read by next_data_byte itself.

// The bits of `now` moved up by `count`, 1 to 3, with the top bits of `before`, the block
// before's, below them: bit i is the bit `count` bytes earlier.
inline std::uint64_t earlier(std::uint64_t now, std::uint64_t before, unsigned count) {
    return (now << count) | (before >> (64 - count));
}

// The value of each entry in `ends`, all of `length` bytes, of the form that `value_of` reads, is
// stored at its end; those above 255 are left out of the result, which is the rest of `ends`.
// An entry that cannot exceed 255, as one of one or two decimal digits, is not checked.
template <bool may_exceed_255 = true, typename ValueOf>
std::uint64_t store_values(ClassifiedText& text, std::size_t block, std::uint64_t ends,
                           std::size_t length, ValueOf value_of) {
    std::uint64_t too_large = 0;
    for (std::uint64_t left = ends; left != 0; left &= left - 1) {
        const auto end = static_cast<std::size_t>(__builtin_ctzll(left));
        const std::size_t at = block * block_size + end;
        const std::uint32_t value =
            value_of(little_endian<std::uint32_t>(text.bytes + at + 1 - length), length);
        text.values[at] = static_cast<std::uint8_t>(value);
        if constexpr (may_exceed_255) {
            too_large |= value > 0xFF ? std::uint64_t{1} << end : 0;
        }
    }
    return ends & ~too_large;
}

// The valued ends of block `block` among the entries of two to four bytes that a 0 opens, octal or
// hexadecimal ones of a common form (entry_value), whose values are stored at their ends. An end
// two or three bytes after such a 0 ends its entry unless a gap stands between them, which only
// the byte before the end can be: `entries_1` says which bytes follow an entry byte.
inline std::uint64_t zero_valued_ends(ClassifiedText& text, std::size_t block, std::uint64_t ends,
                                      std::uint64_t zero_starts, std::uint64_t zero_starts_before,
                                      std::uint64_t entries_1) {
    const auto zero_value = [](std::uint32_t word, std::size_t length) {
        return zero_entry_value(word, length);
    };
    const std::uint64_t of_2 = ends & earlier(zero_starts, zero_starts_before, 1);
    const std::uint64_t of_3 = ends & earlier(zero_starts, zero_starts_before, 2);
    const std::uint64_t of_4 = ends & earlier(zero_starts, zero_starts_before, 3) & entries_1;
    return store_values(text, block, of_2, 2, zero_value) |
           store_values(text, block, of_3, 3, zero_value) |
           store_values(text, block, of_4, 4, zero_value);
}

// The separators and entries of block `block`: the whitespace and the commas separate entries,
// and so does here every other control byte. A NUL ends a list and the rest stand in entries, so
// a reader reads the lines that hold them without these masks.
inline std::uint64_t find_separators(ClassifiedText& text, std::size_t block) {
    BlockClasses& classes = text.classes[block];
    classes.separators = classes.spaces | classes.commas | classes.controls;
    classes.entries = ~classes.separators;
    return classes.entries;
}

// The entries of blocks `first` to `last` of `text`, whose classes are found, going on from the
// block before `first`. The entries of the block after `last` count as none: a reader does not
// trust an entry that reaches the text's end. When `first` follows a block whose last byte was
// the text's, the end of an entry there may have to be taken back.
template <bool with_decimal_values>
void find_entries(ClassifiedText& text, std::size_t first, std::size_t last,
                  bool after_last_block) {
    static constexpr BlockClasses none{};
    std::uint64_t entries = find_separators(text, first);
    if (after_last_block && first > 0) {
        BlockClasses& before = text.classes[first - 1];
        const std::uint64_t end = std::uint64_t{1} << 63;
        const std::uint64_t ends_there = before.entries & ~((entries & 1) << 63) & end;
        if ((before.ends & end) != ends_there) {
            if (ends_there == 0) {
                // The entry at its end goes on into this block: a 0 there no longer stands
                // alone, and opens no decimal run.
                before.ends &= ~end;
                before.valued_ends &= ~end;
                before.look_closer &= ~end;
                before.common_list_stops = before.look_closer | before.controls;
                before.decimal_runs &= ~(before.starts & before.zeros & end);
            } else {
                // Bytes after it were dropped: it is found again.
                entries = find_separators(text, --first);
            }
        }
    }
    // What each block goes on from: the block before's masks, at their end.
    const BlockClasses& start = first > 0 ? text.classes[first - 1] : none;
    std::uint64_t entries_before = start.entries;
    std::uint64_t starts_before = start.starts;
    std::uint64_t separators_before = start.separators;
    std::uint64_t opening_spaces_before = start.opening_spaces;
    std::uint64_t decimal_runs_before = start.decimal_runs;
    for (std::size_t block = first; block <= last; ++block) {
        BlockClasses& classes = text.classes[block];
        const std::uint64_t next_entries = block < last ? find_separators(text, block + 1) : 0;
        const std::uint64_t starts = entries & ~earlier(entries, entries_before, 1);
        const std::uint64_t ends = entries & ~((entries >> 1) | (next_entries << 63));
        classes.starts = starts;
        classes.ends = ends;

        // Decimal: one to three digits, the first not 0 unless it is alone. Adding the first bit
        // of a run of digits that such a start opens clears the run, and a run that goes on from
        // the block before is cleared by the carry from it; an entry is of such digits alone when
        // its end is in a cleared run, and of at most three bytes when a start is at most two
        // bytes before its end.
        const std::uint64_t digits = classes.digits;
        const std::uint64_t opening = starts & digits & (~classes.zeros | ends);
        const std::uint64_t carried = (decimal_runs_before >> 63) & digits & 1;
        const std::uint64_t decimal_runs = digits & ~(digits + (opening | carried));
        classes.decimal_runs = decimal_runs;
        const std::uint64_t starts_1 = earlier(starts, starts_before, 1);
        const std::uint64_t starts_2 = earlier(starts, starts_before, 2);
        const std::uint64_t decimal = ends & decimal_runs;
        std::uint64_t valued_ends = 0;
        if constexpr (with_decimal_values) {
            valued_ends = decimal & (starts | starts_1 | starts_2) & ~classes.above_255;
        } else {
            const auto decimal_of = [](std::uint32_t word, std::size_t length) {
                return decimal_value(word, length);
            };
            valued_ends =
                store_values<false>(text, block, decimal & starts, 1, decimal_of) |
                store_values<false>(text, block, decimal & starts_1, 2, decimal_of) |
                store_values(text, block, decimal & starts_2 & ~starts_1 & ~starts, 3, decimal_of);
        }

        // Octal, 0 and one to three digits, and hexadecimal, 0x or 0X and one or two hexadecimal
        // digits: entries that a 0 opens, which is not all of them.
        const std::uint64_t zero_starts = starts & classes.zeros & ~ends;
        const BlockClasses& before = block > 0 ? text.classes[block - 1] : none;
        const std::uint64_t zero_starts_before = before.starts & before.zeros & ~before.ends;
        if ((zero_starts | (zero_starts_before >> 61)) != 0) {
            valued_ends |= zero_valued_ends(text, block, ends, zero_starts, zero_starts_before,
                                            earlier(entries, entries_before, 1));
        }

        // The second commas, which only a gap of two bytes or more can hold. The spaces that open
        // a gap are cleared by adding its first bit to them, or a carry from the block before
        // when they go on from there; the gap's first other byte is its first byte or the one
        // after those spaces.
        const std::uint64_t gaps = classes.separators;
        const std::uint64_t spaces = classes.spaces;
        const std::uint64_t gap_starts = gaps & ~earlier(gaps, separators_before, 1);
        std::uint64_t opening_spaces = gap_starts & spaces;
        std::uint64_t second_commas = 0;
        if ((gaps & ~gap_starts) != 0) {
            const std::uint64_t spaces_carried = (opening_spaces_before >> 63) & spaces & 1;
            opening_spaces = spaces & ~(spaces + (opening_spaces | spaces_carried));
            const std::uint64_t first_others =
                (gap_starts | earlier(opening_spaces, opening_spaces_before, 1)) & gaps & ~spaces;
            second_commas = classes.commas & ~first_others;
        }
        classes.opening_spaces = opening_spaces;

        classes.valued_ends = valued_ends;
        classes.look_closer = (ends & ~valued_ends) | second_commas;
        classes.common_list_stops = classes.look_closer | classes.controls;
        entries_before = entries;
        starts_before = starts;
        separators_before = gaps;
        opening_spaces_before = opening_spaces;
        decimal_runs_before = decimal_runs;
        entries = next_entries;
    }
}

// What a kernel does to bytes `from` to `to` of `text` just after they are written: the classes
// and the entries of the blocks that hold them, which go on from the block before. A block that
// held the text's last bytes is classified again whole when they are joined by more.
template <typename Isa, bool with_decimal_values>
void classify_text(ClassifiedText& text, std::size_t from, std::size_t to) {
    const std::size_t first = from / block_size;
    const std::size_t last = (to - 1) / block_size;
    classify_blocks<Isa, with_decimal_values>(text, first, last);
    find_entries<with_decimal_values>(text, first, last, from % block_size == 0);
}

}  // namespace quorbel::QUORBEL_KERNEL_NAMESPACE
