#include "lister/listing_form.h"

#include "listing/line_verdict.h"
#include "streams/line_reader.h"

namespace quorbel {

std::uint32_t max_per_line(ValueBase base) {
    // The widest line: ten digits of line number, " DATA ", each value's text and a comma after
    // all but the last, and the LF.
    constexpr std::uint32_t line_number_digits = 10;
    constexpr std::uint32_t keyword_and_spaces = 6;
    const std::uint32_t widest_value = base == ValueBase::decimal ? 3 : 4;  // 255, 0xFF, 0377
    constexpr auto line_limit = static_cast<std::uint32_t>(max_line_length);
    return (line_limit - line_number_digits - keyword_and_spaces) / (widest_value + 1);
}

std::uint64_t lines_that_fit(std::uint32_t start, std::uint32_t step) {
    return (static_cast<std::uint64_t>(largest_line_number) - start) / step + 1;
}

}  // namespace quorbel
