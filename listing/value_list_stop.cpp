#include "listing/value_list_stop.h"

#include <cstdint>

#include "listing/number_reader.h"
#include "listing/statement_scanner.h"
#include "listing/whitespace.h"

namespace quorbel {

ListStop value_list_stop(const char* position) {
    const char* const text = skip_whitespace(position);
    std::uint8_t byte = 0;
    if (next_data_byte(byte, position) != nullptr) {
        return {StopReason::none, text};
    }
    if (line_is_blank(position)) {
        return {StopReason::end_of_text, text};
    }
    // parse_unsigned hands back the position it was given for no number and for overflow, and
    // tells them apart by the value.
    const char* end = nullptr;
    const std::uint32_t value = parse_unsigned(text, end);
    if (end != text) {
        return {StopReason::above_255, text};
    }
    return {value == UINT32_MAX ? StopReason::overflow : StopReason::no_number, text};
}

}  // namespace quorbel
