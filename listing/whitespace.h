// The byte classes of a listing line: the whitespace set (space, tab, line feed, vertical tab,
// form feed, carriage return), the space, 0x20 alone, and a letter in either case. Bytes from
// 0x80 up are in none of them.
#pragma once

namespace quorbel {

// The set as one bit for each byte value in a word; no byte above the space is in it.
constexpr bool is_whitespace(char byte) {
    constexpr unsigned long long set =
        1ULL << ' ' | 1ULL << '\t' | 1ULL << '\n' | 1ULL << '\v' | 1ULL << '\f' | 1ULL << '\r';
    const auto value = static_cast<unsigned char>(byte);
    return value <= ' ' && (set >> value & 1) != 0;
}

// Whether `byte` is the letter `lower` (a to z) in either case: setting bit 5 maps the capital
// onto the small letter, and no other byte onto a letter, those from 0x80 up included.
constexpr bool is_letter(char byte, char lower) {
    return (byte | 0x20) == lower;
}

// Whether `byte` is any letter, a to z in either case.
constexpr bool is_letter(char byte) {
    const char lower = static_cast<char>(byte | 0x20);
    return lower >= 'a' && lower <= 'z';
}

constexpr const char* skip_whitespace(const char* position) {
    while (is_whitespace(*position)) {
        ++position;
    }
    return position;
}

constexpr const char* skip_spaces(const char* position) {
    while (*position == ' ') {
        ++position;
    }
    return position;
}

}  // namespace quorbel
