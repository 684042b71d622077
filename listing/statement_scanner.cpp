/*
 * Reads one list value through parse_unsigned, then steps over its separator.
 */
#include "listing/statement_scanner.h"

#include "listing/number_reader.h"
#include "listing/whitespace.h"

namespace quorbel {

const char* next_data_byte(std::uint8_t& byte, const char* position) {
    const char* const start = skip_spaces(position);
    const char* end = nullptr;
    const std::uint32_t value = parse_unsigned(start, end);
    // -1 wraps to 4294967295 and fails the range test.
    if (end == start || value > UINT8_MAX) {
        return nullptr;
    }
    byte = static_cast<std::uint8_t>(value);

    const char* p = skip_spaces(end);
    // The comma is optional: "1 2" holds two values.
    if (*p == ',') {
        ++p;
    }
    return p;
}

}  // namespace quorbel
