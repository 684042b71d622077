// read_value_list is the fast reader of a value list, written once over any kernel's block
// masks: it gives exactly what next_data_byte gives when called again and again, as
// read_data_bytes in kernels/kernel.h promises. Included only by the kernel files, each of which
// instantiates it with its own `value_masks`, `letter_masks` and `decimal_values`. A kernel
// whose decimal values cost more than reading decimal entries one at a time, as the portable
// kernel's do in 64-bit words, sets `by_decimal_values` to false.
// Nothing after a block's first NUL matters to the reader, so `value_masks` may leave every bit
// after it clear.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "kernels/block_masks.h"
#include "kernels/entry_value.h"
#include "listing/statement_scanner.h"
#include "listing/whitespace.h"

namespace quorbel {

// Each entry is a run of bytes that are neither whitespace nor a comma, found in the masks of 64
// bytes at once, so that where an entry starts is known without reading the one before it.
//
// Between two entries next_data_byte passes spaces and one comma, and the number reader then
// passes any whitespace. So the next entry is read from its first byte unless a second comma
// stands in the gap before it: a comma after the gap's first byte that is neither a space nor an
// entry byte (a comma, a tab, a CR). There the list ends. When the reader goes on from a place
// that is not right after an entry, any comma before the first entry ends it.
//
// Every entry that is not of the common forms goes to next_data_byte itself, and so do a gap
// that fills a whole block and the last few values when `capacity` is nearly reached.
// The index of the lowest set bit of `bits`, which must not be 0.
inline std::size_t lowest_bit(std::uint64_t bits) {
    return static_cast<std::size_t>(__builtin_ctzll(bits));
}

// The index of the highest set bit of `bits`, which must not be 0.
inline std::size_t highest_bit(std::uint64_t bits) {
    return static_cast<std::size_t>(63 - __builtin_clzll(bits));
}

// The value of one to three decimal digits at `entry`, the first not 0 unless it is alone, or
// more than 255. Needs the four bytes from `entry` on to be readable.
inline std::uint32_t short_decimal_value(const char* entry, std::size_t length) {
    // The digit values moved up so that the last is the third byte, after zero bytes: one
    // multiplication then sums 100, 10 and 1 times them into the third byte and up, whose low
    // eight bits it gets exactly; whether the value exceeds 255 is read from the digits in the
    // order written.
    const std::uint32_t digits = (little_endian<std::uint32_t>(entry) - 0x30303030U)
                                 << (8 * (3 - length));
    if ((__builtin_bswap32(digits) >> 8) > 0x020505U) {
        return not_an_entry_value;
    }
    return ((digits * 0x640A01U) >> 16) & 0xFFU;
}

template <ValueMasks (*value_masks)(const char*), LetterMasks (*letter_masks)(const char*),
          DecimalValues (*decimal_values)(const char*), bool by_decimal_values>
std::size_t read_value_list(std::uint8_t* bytes, std::size_t capacity, const char*& position) {
    constexpr std::uint64_t last_bit = std::uint64_t{1} << (block_size - 1);
    // No more entries than this start in a block, each with a separator after it.
    constexpr std::size_t most_entries = block_size / 2;
    const auto below_lowest = [](std::uint64_t bits) {
        return bits == 0 ? ~std::uint64_t{0} : (bits & (0 - bits)) - 1;
    };
    // The place where next_data_byte would go on, past the spaces and the comma after an entry.
    const auto past_separator = [](const char* at) {
        const char* const p = skip_spaces(at);
        return *p == ',' ? p + 1 : p;
    };

    std::uint8_t* out = bytes;
    std::uint8_t* const out_end = bytes + capacity;
    const char* block = position;
    // Whether `block` starts right after an entry that was read; if not, next_data_byte would go
    // on from `block` itself.
    bool after_entry = false;
    while (static_cast<std::size_t>(out_end - out) >= most_entries) {
        const ValueMasks masks = value_masks(block);
        const std::uint64_t text = below_lowest(masks.nuls);
        const std::uint64_t separators = masks.whitespace | masks.commas;
        const std::uint64_t entries = ~separators & text;
        const std::uint64_t gaps = separators & text;
        std::uint64_t starts = entries & ~(entries << 1);
        std::uint64_t ends = entries & ~(entries >> 1);

        // The spaces that open a gap: adding its first bit to such a run of spaces carries
        // through it and clears it.
        const std::uint64_t gap_starts = gaps & ~(gaps << 1);
        const std::uint64_t spaces = masks.spaces & gaps;
        const std::uint64_t opening_spaces = spaces & ~(spaces + (gap_starts & spaces));
        const std::uint64_t others = gaps & ~masks.spaces;
        const std::uint64_t first_others = (gap_starts | (opening_spaces << 1)) & others;
        std::uint64_t second_commas = masks.commas & text & ~first_others;
        if (!after_entry) {
            second_commas |= masks.commas & below_lowest(starts);
        }
        // The entries before the first second comma are read; the list ends there.
        const std::uint64_t readable = below_lowest(second_commas);
        starts &= readable;
        ends &= readable;
        // An entry that reaches the last byte may go on in the next block: it is read from there.
        const bool open = (ends & last_bit) != 0;
        const unsigned open_start = open ? 63 - static_cast<unsigned>(std::countl_zero(starts)) : 0;
        if (open) {
            starts &= ~(std::uint64_t{1} << open_start);
            ends &= ~last_bit;
        }

        // The entries of the common forms, by their ends. A run of digits (or of hexadecimal
        // digits) that opens an entry, or its digits after 0x, is cleared by adding its first bit
        // to it; the entry is of digits alone when that run reaches its end.
        const auto opening_runs = [](std::uint64_t run_bytes, std::uint64_t firsts) {
            return run_bytes & ~(run_bytes + (firsts & run_bytes));
        };
        const std::uint64_t digit_ends = ends & opening_runs(masks.digits & entries, starts);
        // A 0 that opens an entry of two bytes or more: the two bytes after it are of its entry
        // or, after an entry of two, a separator; the third may open the next entry.
        const std::uint64_t zero_starts = starts & masks.zeros & ~ends;
        const std::uint64_t after_zero = (zero_starts << 1) | (zero_starts << 2);
        // Decimal: one to three digits, the first not 0 unless it is alone. An end within two
        // bytes of another entry's start is of an entry of one byte.
        const std::uint64_t decimal_ends =
            digit_ends & (starts | (starts << 1) | (starts << 2)) & ~after_zero;

        // Where next_data_byte must go on, when an entry is not of the common forms.
        const char* uncommon = nullptr;
        std::size_t last_end = block_size;
        if (decimal_ends == ends) {
            if constexpr (!by_decimal_values) {
                // Decimal entries alone, as in many listings, each from its word.
                while (starts != 0) {
                    const std::size_t start = lowest_bit(starts);
                    const std::size_t end = lowest_bit(ends);
                    const std::uint32_t value = short_decimal_value(block + start, end - start + 1);
                    if (value > 0xFF) {
                        uncommon = block + start;
                        break;
                    }
                    *out++ = static_cast<std::uint8_t>(value);
                    last_end = end;
                    starts &= starts - 1;
                    ends &= ends - 1;
                }
            } else {
                // Decimal entries alone, as in many listings. Each is the run of digits that ends
                // at its end, after a separator or the block's start, so its value is that run's.
                const DecimalValues values = decimal_values(block);
                const std::uint64_t too_large = ends & values.above_255;
                const std::uint64_t taken = ends & below_lowest(too_large);
                for (std::uint64_t left = taken; left != 0; left &= left - 1) {
                    *out++ = values.low[lowest_bit(left)];
                }
                if (taken != 0) {
                    last_end = highest_bit(taken);
                }
                if (too_large != 0) {
                    // The first entry above 255, from its start: the last start before its end.
                    uncommon = block + highest_bit(starts & below_lowest(too_large));
                }
            }
        } else {
            // Octal: 0 and one to three digits, which form_value checks to be below 8.
            const std::uint64_t octal_ends =
                digit_ends & (after_zero | ((zero_starts << 3) & ~starts));
            // Hexadecimal: 0x or 0X and one or two hexadecimal digits.
            const LetterMasks letters = letter_masks(block);
            const std::uint64_t hex_digit_starts = (zero_starts & (letters.exes >> 1)) << 2;
            const std::uint64_t hex_ends =
                ends & (hex_digit_starts | (hex_digit_starts << 1)) &
                opening_runs((masks.digits | letters.hex_letters) & entries, hex_digit_starts);
            // The entries before the first of another form are read here; it goes to
            // next_data_byte.
            const std::uint64_t common_ends =
                ends & below_lowest(ends & ~(decimal_ends | octal_ends | hex_ends));
            // The forms follow no pattern a branch could predict: each entry's is an index.
            for (std::uint64_t left = common_ends; left != 0; left &= left - 1) {
                const std::size_t start = lowest_bit(starts);
                const std::size_t end = lowest_bit(left);
                const std::size_t form = ((octal_ends >> end) & 1) | (((hex_ends >> end) & 1) << 1);
                const std::uint32_t value =
                    form_value(little_endian<std::uint32_t>(block + start), end - start + 1, form);
                if (value > 0xFF) {
                    uncommon = block + start;
                    break;
                }
                *out++ = static_cast<std::uint8_t>(value);
                last_end = end;
                starts &= starts - 1;
            }
            if (uncommon == nullptr && common_ends != ends) {
                uncommon = block + lowest_bit(starts);
            }
        }

        if (uncommon == nullptr) {
            if (open && open_start > 0) {
                block += open_start;
                after_entry = false;
                continue;
            }
            if (!open && (masks.nuls != 0 || second_commas != 0)) {
                // Only gaps are left before the NUL, or the list ends at a second comma.
                position = nullptr;
                return static_cast<std::size_t>(out - bytes);
            }
            if (!open && last_end != block_size) {
                // The gap after the last entry read goes on past the block.
                block += last_end + 1;
                after_entry = true;
                continue;
            }
            // An entry as long as the block, or a gap as long as it.
            uncommon = after_entry ? past_separator(block) : block;
        }
        const char* const next = next_data_byte(*out, uncommon);
        if (next == nullptr) {
            position = nullptr;
            return static_cast<std::size_t>(out - bytes);
        }
        ++out;
        block = next;
        after_entry = false;
    }

    // Fewer places are left than a block may hold entries: one value at a time.
    const char* p = after_entry ? past_separator(block) : block;
    for (; out != out_end; ++out) {
        const char* const next = next_data_byte(*out, p);
        if (next == nullptr) {
            position = nullptr;
            return static_cast<std::size_t>(out - bytes);
        }
        p = next;
    }
    position = p;
    return capacity;
}

}  // namespace quorbel
