#include "lister/listing_form.h"

#include <string>

#include "lister/line_writer.h"
#include "listing/limits.h"

namespace quorbel {

std::uint32_t max_per_line(ValueBase base) {
    // The widest line: the digits of the largest line number, " DATA ", each value's text and a
    // comma after all but the last, and the LF. 255 has the longest text in every base.
    const auto line_number_digits =
        static_cast<std::uint32_t>(std::to_string(largest_line_number).size());
    constexpr std::uint32_t keyword_and_spaces = 6;
    const auto widest_value = static_cast<std::uint32_t>(value_text(255, base).size());
    constexpr auto line_limit = static_cast<std::uint32_t>(max_line_length);
    return (line_limit - line_number_digits - keyword_and_spaces) / (widest_value + 1);
}

std::uint64_t lines_that_fit(std::uint32_t start, std::uint32_t step) {
    return (static_cast<std::uint64_t>(largest_line_number) - start) / step + 1;
}

}  // namespace quorbel
