// judge_line gives the verdict on one NUL-terminated listing line, given the number of the last
// line accepted (0 before the first): blank, rejected for its line number or for a missing
// keyword, or a statement whose value list starts at `values`. No heap, no exceptions, no state.
#pragma once

#include <cstdint>

#include "listing/limits.h"
#include "listing/number_reader.h"
#include "listing/statement_scanner.h"

namespace quorbel {

enum class LineKind {
    blank,            // only whitespace before the NUL: not numbered, never rejected
    out_of_order,     // the line number is not greater than the last one accepted
    missing_keyword,  // the line number rises, but DATA does not follow it after spaces
    statement,        // accepted: its number becomes the last one, its values follow `values`
};

struct LineVerdict {
    LineKind kind;
    // The line number as the numbering rule compares it; 0 for a blank line.
    std::int32_t number;
    // Where the line number's reading ended, which is the line itself for no number and for
    // overflow; nullptr for a blank line.
    const char* after_number;
    // For a statement, the first byte after the keyword; nullptr otherwise.
    const char* values;
};

// A reader of the number that opens a line, with the contract of parse_unsigned, and a matcher
// of the keyword, with the contract of match_data_keyword.
using LineNumberReader = std::uint32_t (*)(const char* position, const char*& end);
using KeywordMatcher = const char* (*)(const char* position);

// The numbering rule: line numbers rise strictly, gaps allowed, and the 32 bits that the number
// reader gives are compared as a signed number, starting from 0. So only 1 to 2147483647 can
// ever be accepted. No number (0), overflow (4294967295, which compares as -1) and any value of
// 2^31 or more compare as at most 0 and always fail. A number written with a minus sign counts
// with its negation modulo 2^32: -5 compares as -5 and fails, but -4294967295 is line 1.
// largest_line_number (listing/limits.h) is the last that can be accepted.
template <LineNumberReader read_number = parse_unsigned,
          KeywordMatcher match_keyword = match_data_keyword>
LineVerdict judge_line(const char* line, std::int32_t last_line_number) {
    if (line_is_blank(line)) {
        return {LineKind::blank, 0, nullptr, nullptr};
    }
    const char* after_number = nullptr;
    const auto number = static_cast<std::int32_t>(read_number(line, after_number));
    if (number <= last_line_number) {
        return {LineKind::out_of_order, number, after_number, nullptr};
    }
    const char* const values = match_keyword(after_number);
    return {values != nullptr ? LineKind::statement : LineKind::missing_keyword, number,
            after_number, values};
}

}  // namespace quorbel
