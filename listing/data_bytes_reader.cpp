#include "listing/data_bytes_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "listing/statement_scanner.h"
#include "listing/whitespace.h"

namespace quorbel {
namespace {

constexpr std::uint32_t no_short_value = UINT8_MAX + 1;

// The sizeof(Word) bytes from `position` on in one word, the first in the low byte, whatever
// the machine's byte order.
template <typename Word>
Word bytes_at(const char* position) {
    if constexpr (std::endian::native == std::endian::little) {
        Word word = 0;
        std::memcpy(&word, position, sizeof word);
        return word;
    } else {
        Word word = 0;
        for (std::size_t i = 0; i < sizeof word; ++i) {
            word |= Word{static_cast<unsigned char>(position[i])} << (8 * i);
        }
        return word;
    }
}

// Bit i set when byte i of the eight from `position` on is a comma.
std::uint64_t comma_bits_of_eight(const char* position) {
    constexpr std::uint64_t low_seven_bits = 0x7F7F7F7F7F7F7F7FU;
    // Each comma becomes a zero byte.
    const std::uint64_t bytes = bytes_at<std::uint64_t>(position) ^ 0x2C2C2C2C2C2C2C2CU;
    // The top bit of each byte is set when the byte is not zero; the sum of two numbers of
    // seven bits cannot carry into the next byte.
    const std::uint64_t not_zero = ((bytes & low_seven_bits) + low_seven_bits) | bytes;
    const std::uint64_t zero_flags = (~not_zero >> 7) & 0x0101010101010101U;  // bit 8i: byte i
    // The multiplication gathers bit 8i into bit 56 + i, with no carries.
    return (zero_flags * 0x0102040810204080U) >> 56;
}

// Bit i set when block[i] is a comma, for i below `length`, which is at most 64.
std::uint64_t comma_bits(const char* block, std::size_t length) {
    std::uint64_t bits = 0;
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        bits |= comma_bits_of_eight(block + i) << i;
    }
    for (; i < length; ++i) {
        bits |= std::uint64_t{block[i] == ','} << i;
    }
    return bits;
}

// The value of the common list entry, one to three decimal digits with no leading 0 right at
// `position` and no space after them, or more than 255 for any other text, which next_data_byte
// then reads. `next` is set past the digits and past the comma when one follows them.
//
// Needs the four bytes from `position` on to be readable: the NUL may be the last of them. They
// are read as one word rather than each after the digit before it, so that the next value's
// position waits for one read and not for a chain of them. How many of them are digits follows
// no pattern a branch could predict, so the count is found in the word, without branching.
std::uint32_t short_data_value(const char* position, const char*& next) {
    const auto word = bytes_at<std::uint32_t>(position);
    // Each digit byte becomes its value, 0 to 9; every other byte becomes one of 0x0A to 0xFF.
    const std::uint32_t digits = word ^ 0x30303030U;
    // The high half of a byte is set when it is no digit; so is that of a byte after a non-digit
    // of 0xFA or more, which carries into it, but only the first non-digit counts.
    const std::uint32_t non_digits = ((digits + 0x06060606U) | digits) & 0xF0F0F0F0U;
    const auto digit_count = static_cast<std::uint32_t>(std::countr_zero(non_digits)) / 8;

    // No digit, four or more, or a first digit 0, which starts an octal number.
    if (digit_count - 1 > 2 || (digits & 0xFFU) == 0) {
        return no_short_value;
    }
    // The digits moved up to end in the third byte, with zero bytes ahead of them.
    const std::uint32_t aligned = digits << (8 * (3 - digit_count));
    const std::uint32_t value =
        (aligned & 0xFFU) * 100 + ((aligned >> 8) & 0xFFU) * 10 + ((aligned >> 16) & 0xFFU);

    const std::uint32_t after = (word >> (8 * digit_count)) & 0xFFU;
    if (after == ' ') {  // spaces ahead of a comma are passed by next_data_byte
        return no_short_value;
    }
    next = position + digit_count + static_cast<std::uint32_t>(after == ',');
    return value;
}

// True when no value can follow: the end of the text, or a LF that ends it.
bool at_end_of_line(const char* position) {
    return position[0] == '\0' || (position[0] == '\n' && position[1] == '\0');
}

// The digit values of the bytes in the alphabet 0-9, a-f, A-F; 0xFF for every other byte.
constexpr std::array<std::uint8_t, 256> digit_values = [] {
    std::array<std::uint8_t, 256> values{};
    for (std::size_t byte = 0; byte < values.size(); ++byte) {
        values[byte] = byte >= '0' && byte <= '9'   ? static_cast<std::uint8_t>(byte - '0')
                       : byte >= 'a' && byte <= 'f' ? static_cast<std::uint8_t>(byte - 'a' + 10)
                       : byte >= 'A' && byte <= 'F' ? static_cast<std::uint8_t>(byte - 'A' + 10)
                                                    : 0xFF;
    }
    return values;
}();

// The value of the `length` bytes at `entry`, the whole of an entry that a comma ends, when they
// are one to three digits of one base: decimal ones, the first not 0 unless it is the only one;
// octal ones after a 0; hexadecimal ones after 0x or 0X. More than 255 for a longer entry or one
// with any other byte; the caller checks the value against 255. Needs the four bytes from
// `entry` on to be readable.
//
// Which base an entry has and how many digits it has follow no pattern a branch could predict,
// so both are found with arithmetic on 0 and 1, and the digits are read from fixed offsets.
std::uint32_t comma_entry_value(const char* entry, std::size_t length) {
    const auto byte_at = [entry](int offset) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(entry[offset]));
    };
    const auto one_if = [](bool condition) { return static_cast<std::uint32_t>(condition); };

    const std::uint32_t prefixed = one_if(byte_at(0) == '0') & one_if(length >= 2);
    const std::uint32_t hexadecimal = prefixed & one_if((byte_at(1) | 0x20U) == 'x');
    const std::uint32_t prefix_length = prefixed + hexadecimal;
    const std::uint32_t base = 10 - 2 * prefixed + 8 * hexadecimal;
    const std::size_t digit_count = length - prefix_length;
    if (length > 4 || digit_count - 1 > 2) {
        return no_short_value;
    }

    // The digit values of the four bytes, one a byte, moved so that the entry's digits end in
    // the third byte with zero bytes ahead of them; the prefix and what follows drop out.
    const std::uint32_t values = std::uint32_t{digit_values[byte_at(0)]} |
                                 std::uint32_t{digit_values[byte_at(1)]} << 8 |
                                 std::uint32_t{digit_values[byte_at(2)]} << 16 |
                                 std::uint32_t{digit_values[byte_at(3)]} << 24;
    const std::uint32_t aligned = (values >> (8 * prefix_length)) << (8 * (3 - digit_count));
    const std::uint32_t high = aligned & 0xFFU;
    const std::uint32_t middle = (aligned >> 8) & 0xFFU;
    const std::uint32_t low = (aligned >> 16) & 0xFFU;
    if ((one_if(high >= base) | one_if(middle >= base) | one_if(low >= base)) != 0) {
        return no_short_value;
    }
    return (high * base + middle) * base + low;
}

// Reads the common entries that a comma ends, from `position` on: stores their values, at
// most `capacity` of them, returns their count and sets `position` past the last one's comma.
// The text's NUL is at `nul`.
//
// The commas of 64 bytes are found at once, so where each entry starts is known without
// reading the one before it, and the entries are read side by side.
std::size_t read_comma_entries(std::uint8_t* bytes, std::size_t capacity, const char*& position,
                               const char* nul) {
    std::size_t count = 0;
    const char* block = position;
    for (;;) {
        const auto block_length = std::min(static_cast<std::size_t>(nul - block), std::size_t{64});
        const char* entry = block;
        for (std::uint64_t commas = comma_bits(block, block_length);
             commas != 0 && count < capacity; commas &= commas - 1) {
            const char* const comma = block + std::countr_zero(commas);
            const auto length = static_cast<std::size_t>(comma - entry);
            const std::uint32_t value =
                nul - entry >= 3 ? comma_entry_value(entry, length) : no_short_value;
            if (value <= UINT8_MAX) {
                bytes[count] = static_cast<std::uint8_t>(value);
            } else if (next_data_byte(bytes[count], entry) != comma + 1) {
                // Any other entry that ends at its comma is read by next_data_byte in its place;
                // one that does not is left to the caller.
                position = entry;
                return count;
            }
            ++count;
            entry = comma + 1;
        }
        // No comma ended an entry in this block, or the array is full.
        if (entry == block || count == capacity) {
            position = entry;
            return count;
        }
        block = entry;
    }
}

}  // namespace

std::size_t read_data_bytes(std::uint8_t* bytes, std::size_t capacity, const char*& position) {
    const char* p = position;
    // Where the bytes up to the NUL end: while 3 of them or more are left after `p`, the common
    // entry can be read at fixed offsets.
    const char* const nul = p + std::strlen(p);
    std::size_t count = 0;
    while (count < capacity) {
        p = skip_spaces(p);
        count += read_comma_entries(bytes + count, capacity - count, p, nul);
        if (count == capacity) {
            break;
        }
        // The entry they stopped at, by next_data_byte's rules.
        const char* next = nullptr;
        const std::uint32_t value = nul - p >= 3 ? short_data_value(p, next) : no_short_value;
        if (value <= UINT8_MAX) {
            bytes[count++] = static_cast<std::uint8_t>(value);
            p = next;
            continue;
        }
        if (at_end_of_line(p) || (next = next_data_byte(bytes[count], p)) == nullptr) {
            position = nullptr;
            return count;
        }
        ++count;
        p = next;
    }
    position = p;
    return count;
}

}  // namespace quorbel
