#include "listing/statement_scanner.h"

#include <initializer_list>

#include "listing/number_reader.h"
#include "listing/whitespace.h"

namespace quorbel {
namespace {

// Only a to z are mapped, so no byte from 0x80 up can match a letter of the keyword.
constexpr char to_upper_ascii(char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
}

}  // namespace

bool line_is_blank(const char* line) {
    return *skip_whitespace(line) == '\0';
}

const char* match_data_keyword(const char* position) {
    const char* p = skip_spaces(position);
    // The terminating NUL matches no letter, so the comparison never passes the end of the text.
    for (const char letter : {'D', 'A', 'T', 'A'}) {
        if (to_upper_ascii(*p) != letter) {
            return nullptr;
        }
        ++p;
    }
    return p;
}

const char* next_data_byte(std::uint8_t& byte, const char* position) {
    const char* const start = skip_spaces(position);
    const char* end = nullptr;
    const std::uint32_t value = parse_unsigned(start, end);
    if (end == start || value > UINT8_MAX) {
        return nullptr;
    }
    byte = static_cast<std::uint8_t>(value);

    const char* p = skip_spaces(end);
    if (*p == ',') {
        ++p;
    }
    return p;
}

}  // namespace quorbel
