// Fuzz target for the listing functions and the kernels. The input, cut to 499 bytes and ended by
// a NUL, is one line buffer; every function is called from every position of its text, and must:
//   - return positions that stay within the text (up to its first NUL, which they may reach);
//   - for parse_unsigned, agree with the reference reader below in value and end position, so
//     that no number and overflow hand back the position the caller passed;
//   - for next_data_byte, yield only a value of at most 255 and always move forward;
//   - for line_is_blank, answer whether only whitespace comes before the NUL;
//   - for read_data_bytes, over the entries that each kernel finds in the line followed by the
//     input's next bytes, classified in pieces, yield what next_data_byte yields and stop where it
//     stops, whole or 3 or 40 values at a time; and every kernel must find the portable kernel's
//     classes, entries and values;
//   - for common_entry_value, the definition of the entries the kernels take, read what
//     parse_unsigned reads from any entry it takes;
//   - for read_line_number, read what parse_unsigned reads from the line's start;
//   - for match_keyword_word, match what match_data_keyword matches, from every position.
// Any broken promise aborts, which libFuzzer and the corpus replay both report.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "kernels/entry_value.h"
#include "kernels/kernel.h"
#include "kernels/keyword.h"
#include "kernels/line_number.h"
#include "kernels/value_list_reader.h"
#include "listing/number_reader.h"
#include "listing/statement_scanner.h"
#include "testing/classified_list.h"
#include "testing/common_entry.h"

namespace {

constexpr std::size_t max_text = 499;

void check(bool condition, const char* what) {
    if (!condition) {
        (void)std::fprintf(stderr, "listing_fuzzer: %s\n", what);
        std::abort();
    }
}

// The reference reader: a plain reading of the number syntax with 64-bit accumulation, written
// without looking at the real one. `length` 0 stands for "the end is the position passed".
struct Reading {
    std::uint32_t value;
    std::size_t length;
};

bool in_whitespace_set(unsigned char byte) {
    return std::string_view(" \t\n\v\f\r").find(static_cast<char>(byte)) != std::string_view::npos;
}

// The digit value of `byte` in base `base`, or -1.
int digit_in_base(unsigned char byte, int base) {
    static const char alphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    const unsigned char lower =
        (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte | 0x20) : byte;
    for (int index = 0; index < base; ++index) {
        if (static_cast<unsigned char>(alphabet[index]) == lower) {
            return index;
        }
    }
    return -1;
}

Reading reference_reading(const unsigned char* text) {
    std::size_t at = 0;
    while (in_whitespace_set(text[at])) {
        ++at;
    }
    bool minus = false;
    if (text[at] == '-' || text[at] == '+') {
        minus = text[at] == '-';
        ++at;
    }
    int base = 10;
    if (text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    } else if (text[at] == '0') {
        base = 8;
    }
    const std::size_t digits_from = at;
    std::uint64_t exact = 0;
    bool too_large = false;
    for (int digit; (digit = digit_in_base(text[at], base)) >= 0; ++at) {
        exact = exact * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (exact > 0xFFFFFFFFULL) {
            too_large = true;
            exact = 0x100000000ULL;  // stays too large, and cannot wrap 64 bits
        }
    }
    if (at == digits_from) {
        return {0, 0};
    }
    if (too_large) {
        return {0xFFFFFFFFU, 0};
    }
    const auto value = static_cast<std::uint32_t>(exact);
    return {minus ? static_cast<std::uint32_t>(0x100000000ULL - exact) : value, at};
}

bool within(const char* position, const char* from, const char* end_of_text) {
    return position >= from && position <= end_of_text;
}

void check_number(const char* from, const char* end_of_text) {
    const char* end = nullptr;
    const std::uint32_t value = quorbel::parse_unsigned(from, end);
    check(within(end, from, end_of_text), "parse_unsigned ends outside the text");
    const Reading expected = reference_reading(reinterpret_cast<const unsigned char*>(from));
    check(value == expected.value, "parse_unsigned gives another value than the reference");
    check(end == from + expected.length, "parse_unsigned ends elsewhere than the reference");
}

void check_keyword(const char* from, const char* end_of_text) {
    const char* const after = quorbel::match_data_keyword(from);
    if (after == nullptr) {
        return;
    }
    check(within(after, from + 4, end_of_text), "match_data_keyword ends outside the text");
    for (int i = 0; i < 4; ++i) {
        check((after[i - 4] & ~0x20) == "DATA"[i], "match_data_keyword passed another word");
    }
}

void check_value_list(const char* from, const char* end_of_text) {
    std::uint8_t byte = 0;
    const char* position = from;
    for (;;) {
        const std::uint8_t before = byte;
        const char* start = position;
        while (*start == ' ') {
            ++start;
        }
        const Reading reading = reference_reading(reinterpret_cast<const unsigned char*>(start));
        const char* const next = quorbel::next_data_byte(byte, position);
        if (next == nullptr) {
            check(byte == before, "next_data_byte changed the byte it did not yield");
            check(reading.length == 0 || reading.value > 255,
                  "next_data_byte yielded nothing where a value of at most 255 stands");
            return;
        }
        check(within(next, position + 1, end_of_text), "next_data_byte ends outside the text");
        check(reading.length != 0 && reading.value <= 255 && byte == reading.value,
              "next_data_byte yielded a byte that is no value of at most 255");
        position = next;
    }
}

// The values and the stops of next_data_byte from `from` on, `capacity` at a time, and those of
// a kernel's read_data_bytes.
struct ListReading {
    std::vector<std::uint8_t> bytes;
    std::vector<const char*> stops;
    bool operator==(const ListReading&) const = default;
};

ListReading plain_reading(const char* from, std::size_t capacity) {
    ListReading reading;
    std::uint8_t byte = 0;
    for (const char* p = from; (p = quorbel::next_data_byte(byte, p)) != nullptr;) {
        reading.bytes.push_back(byte);
        if (reading.bytes.size() % capacity == 0) {
            reading.stops.push_back(p);
        }
    }
    return reading;
}

ListReading kernel_reading(quorbel::testing::ClassifiedList& list, const char* from,
                           std::size_t capacity) {
    ListReading reading;
    std::uint8_t bytes[500];
    for (const char* p = from; p != nullptr;) {
        const std::size_t count = list.read(bytes, capacity, p);
        check(count <= capacity, "read_data_bytes stored more values than asked for");
        reading.bytes.insert(reading.bytes.end(), bytes, bytes + count);
        if (p != nullptr) {
            check(count == capacity, "read_data_bytes stopped early without ending the list");
            reading.stops.push_back(p);
        }
    }
    return reading;
}

// The line in a classified text of each kernel, followed by `after`; what a kernel finds must be
// what the portable kernel finds, and read_data_bytes must read from it what next_data_byte
// reads from the line, from every position up to its first NUL.
void check_kernels(std::string_view line, std::string_view after, std::size_t piece) {
    quorbel::testing::ClassifiedList portable(quorbel::portable_kernel, "", line, after, piece);
    const std::size_t text_length = std::strlen(portable.start());
    for (const quorbel::Kernel* kernel : quorbel::available_kernels()) {
        quorbel::testing::ClassifiedList list(*kernel, "", line, after, piece);
        for (std::size_t block = 0; block * quorbel::block_size < line.size() + after.size();
             ++block) {
            const quorbel::BlockClasses& classes = list.text().classes[block];
            const quorbel::BlockClasses& defined = portable.text().classes[block];
            check(classes.controls == defined.controls && classes.spaces == defined.spaces &&
                      classes.commas == defined.commas && classes.digits == defined.digits &&
                      classes.zeros == defined.zeros,
                  "a kernel's classes differ from the portable kernel's");
            check(classes.entries == defined.entries && classes.starts == defined.starts &&
                      classes.ends == defined.ends && classes.valued_ends == defined.valued_ends &&
                      classes.look_closer == defined.look_closer &&
                      classes.common_list_stops == defined.common_list_stops,
                  "a kernel's entries differ from the portable kernel's");
            for (std::uint64_t valued_ends = classes.valued_ends; valued_ends != 0;
                 valued_ends &= valued_ends - 1) {
                const std::size_t at = block * quorbel::block_size +
                                       static_cast<std::size_t>(__builtin_ctzll(valued_ends));
                check(list.text().values[at] == portable.text().values[at],
                      "a kernel's values differ from the portable kernel's");
            }
        }
        for (std::size_t from = 0; from <= text_length; ++from) {
            const char* const start = list.start() + from;
            check(kernel_reading(list, start, 500) == plain_reading(start, 500),
                  "read_data_bytes differs from next_data_byte");
            check(kernel_reading(list, start, 3) == plain_reading(start, 3),
                  "read_data_bytes differs from next_data_byte three values at a time");
            check(kernel_reading(list, start, 40) == plain_reading(start, 40),
                  "read_data_bytes differs from next_data_byte forty values at a time");
        }
    }
}

// An entry ends where a separator or the NUL stands.
void check_entry_values(const char* from, const char* end_of_text) {
    for (std::size_t length = 1; length <= 4 && from + length <= end_of_text; ++length) {
        const char after = from[length];
        if (after != ',' && after != '\0' &&
            !in_whitespace_set(static_cast<unsigned char>(after))) {
            continue;
        }
        const std::uint32_t value = quorbel::testing::common_entry_value(from, length);
        if (value <= 255) {
            const char* end = nullptr;
            check(quorbel::parse_unsigned(from, end) == value && end == from + length,
                  "common_entry_value reads another value than parse_unsigned");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exactly the line and its NUL, so that a read past the NUL is an overflow to the sanitizer.
    const std::size_t length = size < max_text ? size : max_text;
    std::vector<char> text(data, data + length);
    text.push_back('\0');
    const char* const line = text.data();
    const char* const end_of_text = line + std::strlen(line);

    bool blank = true;
    for (const char* p = line; p < end_of_text; ++p) {
        blank = blank && in_whitespace_set(static_cast<unsigned char>(*p));
    }
    check(quorbel::line_is_blank(line) == blank, "line_is_blank is wrong");

    for (const char* from = line; from <= end_of_text; ++from) {
        check_number(from, end_of_text);
        check_keyword(from, end_of_text);
        check_value_list(from, end_of_text);
    }

    // The same line with the four bytes after its NUL that the word readers and read_line_number
    // may look at, and in a classified text followed by the input's next bytes, or more of a value
    // list, which must never be read.
    std::vector<char> padded(line, line + length + 1);
    padded.resize(padded.size() + 8, '1');
    for (const char* from = padded.data(); from <= padded.data() + (end_of_text - line); ++from) {
        check_entry_values(from, padded.data() + (end_of_text - line));
    }
    for (const char* from = padded.data(); from <= padded.data() + (end_of_text - line); ++from) {
        check(quorbel::match_keyword_word(from) == quorbel::match_data_keyword(from),
              "match_keyword_word matches otherwise than match_data_keyword");
    }
    const char* number_end = nullptr;
    const char* expected_end = nullptr;
    check(quorbel::read_line_number(padded.data(), number_end) ==
                  quorbel::parse_unsigned(padded.data(), expected_end) &&
              number_end == expected_end,
          "read_line_number reads another number than parse_unsigned");
    const std::string after = size > length + 1
                                  ? std::string(reinterpret_cast<const char*>(data) + length + 1,
                                                std::min<std::size_t>(size - length - 1, 128))
                                  : std::string(64, '1');
    check_kernels(std::string_view(line, length), after, 1 + size % 97);
    return 0;
}
