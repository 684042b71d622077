#include "kernels/value_list_reader.h"

#include "listing/statement_scanner.h"
#include "listing/whitespace.h"

namespace quorbel {
namespace {

// No more entries than this end in a block, each with a separator after it.
constexpr std::size_t most_takes = block_size / 2;

std::size_t lowest_bit(std::uint64_t bits) {
    return static_cast<std::size_t>(__builtin_ctzll(bits));
}

std::size_t highest_bit(std::uint64_t bits) {
    return static_cast<std::size_t>(63 - __builtin_clzll(bits));
}

// The bits below the lowest set bit of `bits`; all of them when none is set.
std::uint64_t below_lowest(std::uint64_t bits) {
    return bits == 0 ? ~std::uint64_t{0} : (bits & (0 - bits)) - 1;
}

// The bits of block `block` for the bytes from `from` on and before `to`.
std::uint64_t bits_between(std::size_t block, std::size_t from, std::size_t to) {
    const std::size_t first = block * block_size;
    if (to <= first || from >= first + block_size) {
        return 0;
    }
    const std::uint64_t from_on =
        from > first ? ~std::uint64_t{0} << (from - first) : ~std::uint64_t{0};
    const std::uint64_t before_to =
        to < first + block_size ? (std::uint64_t{1} << (to - first)) - 1 : ~std::uint64_t{0};
    return from_on & before_to;
}

// The start of the entry whose byte `at` is: the last start up to it, perhaps blocks before.
std::size_t start_of(const ClassifiedText& text, std::size_t at) {
    std::size_t block = at / block_size;
    std::uint64_t starts =
        text.classes[block].starts & ((std::uint64_t{2} << (at % block_size)) - 1);
    while (starts == 0) {
        starts = text.classes[--block].starts;
    }
    return block * block_size + highest_bit(starts);
}

// The place where next_data_byte would go on after an entry, past the spaces and the comma
// after it.
const char* past_separator(const char* at) {
    const char* const p = skip_spaces(at);
    return *p == ',' ? p + 1 : p;
}

}  // namespace

std::size_t read_data_bytes(ClassifiedText& text, const char* end, std::uint8_t* bytes,
                            std::size_t capacity, const char*& position) {
    const auto text_end = static_cast<std::size_t>(end - text.bytes);
    std::uint8_t* out = bytes;
    std::uint8_t* const out_end = bytes + capacity;
    // Where next_data_byte would go on; each turn of the loop goes on from there.
    const char* p = position;
    while (static_cast<std::size_t>(out_end - out) >= most_takes) {
        const auto at = static_cast<std::size_t>(p - text.bytes);
        std::size_t block = at / block_size;
        const BlockClasses* classes = &text.classes[block];
        // Inside an entry, where next_data_byte stopped before its end or where a list follows
        // the keyword with no separator, the masks' entry is not the one to read.
        const bool inside_entry =
            at < text_end && ((classes->entries & ~classes->starts) >> (at % block_size) & 1) != 0;
        if (!inside_entry) {
            // The first entry from `p` on. A comma or a NUL before it ends the list, and so does
            // the text's end.
            std::uint64_t range = 0;
            std::uint64_t starts = 0;
            for (;;) {
                range = bits_between(block, at, text_end);
                starts = classes->starts & range;
                if (((classes->commas | classes->nuls) & range & below_lowest(starts)) != 0) {
                    position = nullptr;
                    return static_cast<std::size_t>(out - bytes);
                }
                if (starts != 0) {
                    break;
                }
                if ((block + 1) * block_size >= text_end) {
                    position = nullptr;
                    return static_cast<std::size_t>(out - bytes);
                }
                classes = &text.classes[++block];
            }
            // From there, block by block, every entry that is taken whole, up to the first stop.
            range &= ~((starts & (0 - starts)) - 1);
            const char* last_end = nullptr;
            for (;;) {
                const std::uint64_t stops = classes->stops & range;
                const std::uint64_t takes = classes->takes & range & below_lowest(stops);
                const std::uint8_t* const values = text.values + block * block_size;
                for (std::uint64_t left = takes; left != 0; left &= left - 1) {
                    *out++ = values[lowest_bit(left)];
                }
                if (takes != 0) {
                    last_end = text.bytes + block * block_size + highest_bit(takes);
                }
                if (stops != 0) {
                    if ((classes->ends & stops & (0 - stops)) == 0) {
                        // A second comma or a NUL.
                        position = nullptr;
                        return static_cast<std::size_t>(out - bytes);
                    }
                    // An entry of another form: next_data_byte reads it.
                    p = text.bytes + start_of(text, block * block_size + lowest_bit(stops));
                    break;
                }
                if ((block + 1) * block_size >= text_end) {
                    // The text ends in this block. An entry that its end cuts short, which the
                    // masks see go on, is read by next_data_byte; otherwise the list ends.
                    const std::size_t last = text_end - 1;
                    const std::uint64_t last_bit = std::uint64_t{1} << (last % block_size);
                    if ((range & classes->entries & ~classes->ends & last_bit) == 0) {
                        position = nullptr;
                        return static_cast<std::size_t>(out - bytes);
                    }
                    p = text.bytes + start_of(text, last);
                    break;
                }
                classes = &text.classes[++block];
                range = bits_between(block, 0, text_end);
                if (static_cast<std::size_t>(out_end - out) < most_takes) {
                    p = last_end != nullptr ? past_separator(last_end + 1) : p;
                    goto one_at_a_time;
                }
            }
        }
        const char* const next = next_data_byte(*out, p);
        if (next == nullptr) {
            position = nullptr;
            return static_cast<std::size_t>(out - bytes);
        }
        ++out;
        p = next;
    }

one_at_a_time:
    // Fewer places are left than a block may hold entries: one value at a time.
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
