// Fuzz target for the listing functions and the kernels. The input, cut to 499 bytes and ended by
// a NUL, is one line buffer; every function is called from every position of its text, and must:
//   - return positions that stay within the text (up to its first NUL, which they may reach);
//   - for parse_unsigned, agree with the reference reader below in value and end position, so
//     that no number and overflow hand back the position the caller passed;
//   - for next_data_byte, yield only a value of at most 255 and always move forward;
//   - for line_is_blank, answer whether only whitespace comes before the NUL;
//   - for each kernel's read_data_bytes, yield what next_data_byte yields and stop where it
//     stops, whole or 3 or 40 values at a time, from a copy of the line followed by exactly the
//     bytes it may look at; and give the portable kernel's block masks;
//   - for entry_value, read what parse_unsigned reads from any entry it takes;
//   - for read_line_number, read what parse_unsigned reads from the line's start.
// Any broken promise aborts, which libFuzzer and the corpus replay both report.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "kernels/entry_value.h"
#include "kernels/kernel.h"
#include "kernels/line_number.h"
#include "listing/number_reader.h"
#include "listing/statement_scanner.h"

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

ListReading kernel_reading(const quorbel::Kernel& kernel, const char* from, std::size_t capacity) {
    ListReading reading;
    std::uint8_t bytes[500];
    for (const char* p = from; p != nullptr;) {
        const std::size_t count = kernel.read_data_bytes(bytes, capacity, p);
        check(count <= capacity, "read_data_bytes stored more values than asked for");
        reading.bytes.insert(reading.bytes.end(), bytes, bytes + count);
        if (p != nullptr) {
            check(count == capacity, "read_data_bytes stopped early without ending the list");
            reading.stops.push_back(p);
        }
    }
    return reading;
}

void check_kernels(const char* from, const char* end_of_text) {
    const ListReading whole = plain_reading(from, 500);
    const ListReading in_threes = plain_reading(from, 3);
    const ListReading in_forties = plain_reading(from, 40);
    for (const quorbel::Kernel* kernel : quorbel::available_kernels()) {
        check(kernel_reading(*kernel, from, 500) == whole,
              "read_data_bytes differs from next_data_byte");
        check(kernel_reading(*kernel, from, 3) == in_threes,
              "read_data_bytes differs from next_data_byte three values at a time");
        check(kernel_reading(*kernel, from, 40) == in_forties,
              "read_data_bytes differs from next_data_byte forty values at a time");
        check(kernel->value_masks(from) == quorbel::portable_kernel.value_masks(from),
              "a kernel's value masks differ from the portable kernel's");
        check(kernel->letter_masks(from) == quorbel::portable_kernel.letter_masks(from),
              "a kernel's letter masks differ from the portable kernel's");
        check(kernel->decimal_values(from) == quorbel::portable_kernel.decimal_values(from),
              "a kernel's decimal values differ from the portable kernel's");
        const auto* const bytes = reinterpret_cast<const unsigned char*>(from);
        check(kernel->framing_masks(bytes) == quorbel::portable_kernel.framing_masks(bytes),
              "a kernel's framing masks differ from the portable kernel's");
    }
    // An entry ends where a separator or the NUL stands.
    for (std::size_t length = 1; length <= 4 && from + length <= end_of_text; ++length) {
        const char after = from[length];
        if (after != ',' && after != '\0' &&
            !in_whitespace_set(static_cast<unsigned char>(after))) {
            continue;
        }
        const std::uint32_t value = quorbel::entry_value(from, length);
        if (value <= 255) {
            const char* end = nullptr;
            check(quorbel::parse_unsigned(from, end) == value && end == from + length,
                  "entry_value reads another value than parse_unsigned");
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

    // The same line with exactly the bytes after its NUL that the kernels may look at; they
    // hold the input's next bytes, or more of a value list, which must never be read.
    std::vector<char> padded(line, line + length + 1);
    for (std::size_t i = 0; i < quorbel::value_list_read_ahead; ++i) {
        padded.push_back(length + 1 + i < size ? static_cast<char>(data[length + 1 + i]) : '1');
    }
    const char* const padded_end = padded.data() + (end_of_text - line);
    const char* number_end = nullptr;
    const char* expected_end = nullptr;
    check(quorbel::read_line_number(padded.data(), number_end) ==
                  quorbel::parse_unsigned(padded.data(), expected_end) &&
              number_end == expected_end,
          "read_line_number reads another number than parse_unsigned");
    for (const char* from = padded.data(); from <= padded_end; ++from) {
        check_kernels(from, padded_end);
    }
    return 0;
}
