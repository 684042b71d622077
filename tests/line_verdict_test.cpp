#include "listing/line_verdict.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quorbel {
namespace {

struct VerdictCase {
    std::string line;
    std::int32_t last;  // the last line number accepted
    LineKind kind;
    std::int32_t number;
    std::ptrdiff_t after_number;  // offset where the number's reading ended
    std::ptrdiff_t values;        // offset of the value list; -1 for none
};

constexpr auto blank = LineKind::blank;
constexpr auto out_of_order = LineKind::out_of_order;
constexpr auto missing_keyword = LineKind::missing_keyword;
constexpr auto statement = LineKind::statement;

const VerdictCase verdict_cases[] = {
    // blank lines are judged before any number
    {"", 5, blank, 0, -1, -1},
    {" \t\r\v\f\n", 5, blank, 0, -1, -1},
    {std::string(" \0 10 DATA 1", 12), 0, blank, 0, -1, -1},
    // the numbering rule: strictly rising, from 0, signed
    {"10 DATA 1", 0, statement, 10, 2, 7},
    {"10 DATA 1", 9, statement, 10, 2, 7},
    {"10 DATA 1", 10, out_of_order, 10, 2, -1},
    {"5 DATA 3", 10, out_of_order, 5, 1, -1},
    {"0 DATA 1", 0, out_of_order, 0, 1, -1},
    {"2147483647 DATA 1", 2147483646, statement, 2147483647, 10, 15},
    {"2147483648 DATA 1", 0, out_of_order, INT32_MIN, 10, -1},
    {"3000000000 DATA 1", 0, out_of_order, -1294967296, 10, -1},
    // no number and overflow end where the line starts
    {"DATA 1", 0, out_of_order, 0, 0, -1},
    {"99999999999 DATA 1", 0, out_of_order, -1, 0, -1},
    // a minus sign negates modulo 2^32
    {"-5 DATA 1", 0, out_of_order, -5, 2, -1},
    {"-4294967295 DATA 1", 0, statement, 1, 11, 16},
    // other bases
    {"0x10 DATA 1", 15, statement, 16, 4, 9},
    {"010 DATA 1", 7, statement, 8, 3, 8},
    {"0x10DATA 1", 0, missing_keyword, 0x10DA, 6, -1},
    // the keyword: spaces alone before it, nothing needed after it
    {"10DATA1,2", 0, statement, 10, 2, 6},
    {"10 data", 0, statement, 10, 2, 7},
    {"10 REM x", 0, missing_keyword, 10, 2, -1},
    {"10", 0, missing_keyword, 10, 2, -1},
    {"10\tDATA 1", 0, missing_keyword, 10, 2, -1},
    {"10\rDATA 1", 0, missing_keyword, 10, 2, -1},
    // a rejected number is judged before the keyword
    {"5 REM x", 10, out_of_order, 5, 1, -1},
};

TEST(JudgeLine, AppliesTheNumberingRuleAndTheKeyword) {
    for (const VerdictCase& c : verdict_cases) {
        const char* const line = c.line.c_str();
        const LineVerdict verdict = judge_line(line, c.last);
        const std::string shown = "line \"" + c.line + "\" after " + std::to_string(c.last);
        EXPECT_EQ(verdict.kind, c.kind) << shown;
        EXPECT_EQ(verdict.number, c.number) << shown;
        EXPECT_EQ(verdict.after_number, c.after_number < 0 ? nullptr : line + c.after_number)
            << shown;
        EXPECT_EQ(verdict.values, c.values < 0 ? nullptr : line + c.values) << shown;
    }
}

}  // namespace
}  // namespace quorbel
