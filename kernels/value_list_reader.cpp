#include "kernels/value_list_reader.h"

#include "listing/statement_scanner.h"
#include "listing/whitespace.h"

namespace quorbel {
namespace {

using value_lists::below_lowest;
using value_lists::first_bytes;
using value_lists::lowest_bit;
using value_lists::most_valued_ends;

unsigned highest_bit(std::uint64_t bits) {
    return static_cast<unsigned>(63 - __builtin_clzll(bits));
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

std::size_t read_value_list(const ClassifiedText& text, const char* end, std::uint8_t* bytes,
                            std::size_t capacity, const char*& position) {
    const auto text_end = static_cast<std::size_t>(end - text.bytes);
    std::uint8_t* out = bytes;
    std::uint8_t* const out_end = bytes + capacity;
    // Where next_data_byte would go on; each turn of the loop goes on from there.
    const char* p = position;
    // The masks count every control as a separator. A list that holds a NUL, which ends it, or a
    // control that is no whitespace, which stands in an entry, is read by next_data_byte alone.
    for (std::size_t at = static_cast<std::size_t>(p - text.bytes); at < text_end;
         at = (at / block_size + 1) * block_size) {
        for (std::uint64_t controls =
                 (text.classes[at / block_size].controls >> (at % block_size)) &
                 first_bytes(text_end - at);
             controls != 0; controls &= controls - 1) {
            if (!is_whitespace(text.bytes[at + lowest_bit(controls)])) {
                goto one_at_a_time;
            }
        }
    }
    while (static_cast<std::size_t>(out_end - out) >= most_valued_ends) {
        const auto at = static_cast<std::size_t>(p - text.bytes);
        if (at >= text_end) {
            position = nullptr;
            return static_cast<std::size_t>(out - bytes);
        }
        std::size_t block = at / block_size;
        const BlockClasses* classes = &text.classes[block];
        // The text's bytes from the block's start, and the bits of those from `p` on.
        std::size_t left = text_end - block * block_size;
        std::uint64_t range = (~std::uint64_t{0} << (at % block_size)) & first_bytes(left);
        // Inside an entry, where next_data_byte stopped before its end or where a list follows
        // the keyword with no separator, the masks' entry is not the one to read.
        if ((classes->entries & ~classes->starts & range & (0 - range)) == 0) {
            // The first entry from `p` on. A comma before it ends the list, and so does the
            // text's end.
            std::uint64_t starts = classes->starts & range;
            while (starts == 0) {
                if ((classes->commas & range) != 0 || left <= block_size) {
                    position = nullptr;
                    return static_cast<std::size_t>(out - bytes);
                }
                classes = &text.classes[++block];
                left -= block_size;
                range = first_bytes(left);
                starts = classes->starts & range;
            }
            if ((classes->commas & range & below_lowest(starts)) != 0) {
                position = nullptr;
                return static_cast<std::size_t>(out - bytes);
            }
            // From there, block by block, every entry that is taken whole, up to the first stop.
            range &= ~below_lowest(starts);
            const char* after_last = p;
            for (;;) {
                const std::uint64_t look_closer = classes->look_closer & range;
                const std::uint64_t valued_ends =
                    classes->valued_ends & range & below_lowest(look_closer);
                const std::uint8_t* const values = text.values + block * block_size;
                for (std::uint64_t taken = valued_ends; taken != 0; taken &= taken - 1) {
                    *out++ = values[lowest_bit(taken)];
                }
                if (look_closer != 0) {
                    if ((classes->ends & look_closer & (0 - look_closer)) == 0) {
                        // A second comma.
                        position = nullptr;
                        return static_cast<std::size_t>(out - bytes);
                    }
                    // An entry of another form: next_data_byte reads it.
                    p = text.bytes + start_of(text, block * block_size + lowest_bit(look_closer));
                    break;
                }
                if (left <= block_size) {
                    // The text ends in this block. An entry that its end cuts short, which the
                    // masks see go on, is read by next_data_byte; otherwise the list ends.
                    if (((range & classes->entries & ~classes->ends) >> (left - 1) & 1) == 0) {
                        position = nullptr;
                        return static_cast<std::size_t>(out - bytes);
                    }
                    p = text.bytes + start_of(text, text_end - 1);
                    break;
                }
                if (valued_ends != 0) {
                    after_last = past_separator(text.bytes + block * block_size +
                                                highest_bit(valued_ends) + 1);
                }
                classes = &text.classes[++block];
                left -= block_size;
                range = first_bytes(left);
                if (static_cast<std::size_t>(out_end - out) < most_valued_ends) {
                    p = after_last;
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
