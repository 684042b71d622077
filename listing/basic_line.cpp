#include "listing/basic_line.h"

#include "listing/limits.h"
#include "listing/statement_scanner.h"
#include "listing/whitespace.h"

namespace quorbel {
namespace {

const char* skip_blanks(const char* position) {
    while (*position == ' ' || *position == '\t') {
        ++position;
    }
    return position;
}

}  // namespace

bool opens_with_rem(const char* text) {
    return is_letter(text[0], 'r') && is_letter(text[1], 'e') && is_letter(text[2], 'm');
}

BasicLineNumber read_basic_line_number(const char* line) {
    const char* p = skip_whitespace(line);
    if (*p < '0' || *p > '9') {
        return {nullptr, 0, false};
    }
    std::uint32_t value = 0;
    bool fits = true;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const auto digit = static_cast<std::uint32_t>(*p - '0');
        fits = fits && value <= (static_cast<std::uint32_t>(largest_line_number) - digit) / 10;
        value = fits ? value * 10 + digit : 0;
    }
    return {p, value, fits};
}

BasicStatement read_basic_statement(const char* position) {
    const char* const start = skip_blanks(position);
    if (opens_with_rem(start)) {
        const char* end = start;
        while (*end != '\0') {
            ++end;
        }
        return {start, end, nullptr, nullptr};
    }
    // The keyword of a DATA statement opens it; match_data_keyword passes only spaces before it,
    // and there are none left here.
    const char* const values = match_data_keyword(start);
    bool quoted = false;
    const char* p = values != nullptr ? values : start;
    for (; *p != '\0'; ++p) {
        if (*p == '"') {
            quoted = !quoted;
        } else if (!quoted && *p == ':') {
            return {start, p, p + 1, values};
        } else if (!quoted && *p == '\'' && values == nullptr) {
            break;
        }
    }
    return {start, p, nullptr, values};
}

}  // namespace quorbel
