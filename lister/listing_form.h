// The form of a listing that quorbel-list writes: line numbers from `start` in steps of `step`,
// the keyword DATA, and `per_line` values per line, each the text of one byte in `base`, separated
// by commas; and the limits that keep every such listing one that quorbel reads back as written.
#pragma once

#include <cstdint>

namespace quorbel {

enum class ValueBase {
    decimal,      // 0 to 255, no leading zeros
    hexadecimal,  // 0x00 to 0xFF, always two digits
    octal,        // 0, then 01 to 0377: a leading 0 before the octal digits of any other value
};

struct ListingForm {
    std::uint32_t start = 10;
    std::uint32_t step = 10;
    std::uint32_t per_line = 8;
    ValueBase base = ValueBase::decimal;
    bool lower_case_keyword = false;  // `data` in place of `DATA`
    bool crlf = false;                // CR LF line ends in place of LF
    bool end_byte = false;            // a byte 0x1A after the last line
};

// The most values a line holds: so many that the widest line of `base`, numbered with the largest
// line number and holding only values of the longest text, stays within the bytes that quorbel
// reads as one line, its LF included. A CR before the LF does not count: CR LF is read as LF.
std::uint32_t max_per_line(ValueBase base);

// How many lines fit between `start` and the largest line number that quorbel accepts, in steps
// of `step`; both are at least 1, and `start` is at most that number.
std::uint64_t lines_that_fit(std::uint32_t start, std::uint32_t step);

}  // namespace quorbel
