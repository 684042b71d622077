/*
 * Checks parse_unsigned against a table of numerals, comparing both the value it returns and the
 * end position it sets through its second argument. Neither result suffices alone: 4294967295 is
 * both a legitimate value and the overflow result, and 0 is both a value and the result for no
 * number. A final test repeats the two failures from the middle of a string.
 */
#include "listing/number_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quorbel {
namespace {

constexpr std::uint32_t overflow = UINT32_MAX;
// A successful read consumes at least one digit, so offset 0 cannot be mistaken for success: "08"
// gives 0 with end 1, while "0x" gives 0 with end 0.
constexpr std::ptrdiff_t no_number = 0;  // the end offset of no number and of overflow

struct NumberCase {
    std::string text;
    // A minus sign negates modulo 2^32, so "-0x10" gives 4294967296 - 16 = 4294967280. The range
    // limit applies to the digits before negation: "-4294967296" is overflow, not a wrap to 0.
    std::uint32_t value;
    std::ptrdiff_t end;  // offset from the start of the text
};

// Offset -1 stands for the end of the text.
const NumberCase number_cases[] = {
    // decimal
    {"0", 0, -1},
    {"7", 7, -1},
    {"255", 255, -1},
    {"256", 256, -1},
    {"1e3", 1, 1},
    {"12abc", 12, 2},
    {"4294967295", 4294967295U, -1},
    {"4294967296", overflow, no_number},
    {"4294967300", overflow, no_number},
    {"9999999999", overflow, no_number},
    {"10000000000", overflow, no_number},
    {"99999999999", overflow, no_number},
    {"0004294967295", 042, 5},  // octal, stopping at the 9
    {"9,", 9, 1},
    {"99", 99, -1},
    {"999", 999, -1},
    {"1000", 1000, -1},
    {"100,7", 100, 3},
    {"25 5", 25, 2},
    {"123456789", 123456789, -1},
    {"999999999x", 999999999, 9},
    {"1234567890", 1234567890, -1},
    // octal
    {"00012", 10, -1},
    {"08", 0, 1},
    {"09,", 0, 1},
    {"0,1", 0, 1},
    {"0 ", 0, 1},
    {"07", 7, -1},
    {"00", 0, -1},
    {"0377", 255, -1},
    {"0400", 256, -1},
    {"037777777777", 4294967295U, -1},
    {"040000000000", overflow, no_number},
    {"077777777777", overflow, no_number},
    {"0137777777777", overflow, no_number},
    {"0000000000000037777777777", 4294967295U, -1},
    // hexadecimal
    {"0x0", 0, -1},
    {"0xff", 255, -1},
    {"0XfF", 255, -1},
    {"0x100", 256, -1},
    {"0xFFFFFFFF", 4294967295U, -1},
    {"0x100000000", overflow, no_number},
    {"0xFFFFFFFFF", overflow, no_number},
    {"0x0000000000001", 1, -1},
    {"0x00000000FFFFFFFF", 4294967295U, -1},
    {"0x1g", 1, 3},
    {"0x", 0, no_number},
    {"0X", 0, no_number},
    {"0xg", 0, no_number},
    {"0x 1", 0, no_number},
    // signs
    {"+7", 7, -1},
    {"-1", 4294967295U, -1},
    {"-0", 0, -1},
    {"-4294967295", 1, -1},
    {"-4294967296", overflow, no_number},
    {"-0x10", 4294967280U, -1},
    {"-", 0, no_number},
    {"+", 0, no_number},
    {"- 5", 0, no_number},
    {"+0x", 0, no_number},
    {"+-5", 0, no_number},
    {"--5", 0, no_number},
    {"-+5", 0, no_number},
    // whitespace before the number, and bytes that are not whitespace
    {" \t\n 42", 42, -1},
    {"\r\v\f7 ", 7, 4},
    {"\x80"
     "5",
     0, no_number},
    {"\xa0"
     "5",
     0, no_number},
    {"", 0, no_number},
    {"   ", 0, no_number},
    {"x", 0, no_number},
    {"1,2", 1, 1},
    {"0\n", 0, 1},
};

TEST(ParseUnsigned, ReadsValueAndEnd) {
    for (const NumberCase& c : number_cases) {
        const char* const start = c.text.c_str();
        const char* end = nullptr;
        const std::uint32_t value = parse_unsigned(start, end);
        // The cast keeps both branches signed, to match the pointer difference compared below. For
        // "255" the -1 becomes 3, the length of the text.
        const std::ptrdiff_t expected_end =
            c.end < 0 ? static_cast<std::ptrdiff_t>(c.text.size()) : c.end;
        EXPECT_EQ(value, c.value) << "parse_unsigned(\"" << c.text << "\")";
        EXPECT_EQ(end - start, expected_end) << "parse_unsigned(\"" << c.text << "\")";
    }
}

// The end of no number and of overflow is the caller's position even inside a longer text.
TEST(ParseUnsigned, FailureEndsAtTheGivenPosition) {
    // The table's texts are all parsed from their first character, so they cannot tell the
    // caller's position from the start of the string; these offsets can.
    const std::string text = "10 DATA 0x,99999999999";
    const char* end = nullptr;
    // Offset 8 is the 0 of "0x". With a comma after the prefix, not even that 0 is read as an
    // octal zero.
    const char* const at_prefix = text.c_str() + 8;
    EXPECT_EQ(parse_unsigned(at_prefix, end), 0U);
    EXPECT_EQ(end, at_prefix);
    // Offset 11 is the first of eleven nines, just past the comma.
    const char* const at_overflow = text.c_str() + 11;
    EXPECT_EQ(parse_unsigned(at_overflow, end), overflow);
    EXPECT_EQ(end, at_overflow);
}

}  // namespace
}  // namespace quorbel
