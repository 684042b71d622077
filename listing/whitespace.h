// The byte classes of a listing line: the whitespace set (space, tab, line feed, vertical tab,
// form feed, carriage return) and the space, 0x20 alone. Bytes from 0x80 up are in neither.
#pragma once

namespace quorbel {

constexpr bool is_whitespace(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' ||
           byte == '\r';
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
