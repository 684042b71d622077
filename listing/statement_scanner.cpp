#include "listing/statement_scanner.h"

#include <initializer_list>

#include "listing/number_reader.h"
#include "listing/whitespace.h"

namespace quorbel {
namespace {

// Whether `byte` is the letter `lower` (a to z) in either case: setting bit 5 maps the capital
// onto the small letter, and no other byte onto a letter, those from 0x80 up included.
constexpr bool is_letter(char byte, char lower) {
    return (byte | 0x20) == lower;
}

}  // namespace

bool line_is_blank(const char* line) {
    return *skip_whitespace(line) == '\0';
}

const char* match_data_keyword(const char* position) {
    const char* p = skip_spaces(position);
    // The terminating NUL matches no letter, so the comparison never passes the end of the text.
    for (const char letter : {'d', 'a', 't', 'a'}) {
        if (!is_letter(*p, letter)) {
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
