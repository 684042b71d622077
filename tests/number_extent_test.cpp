#include "listing/number_extent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>

#include "listing/number_reader.h"
#include "tests/trial_rounds.h"

namespace quorbel {
namespace {

struct ExtentCase {
    std::string text;
    // Offsets into the text; start -1: no number.
    std::ptrdiff_t start;
    std::ptrdiff_t digits;
    std::ptrdiff_t end;
    std::uint32_t base;
};

const ExtentCase extent_cases[] = {
    // decimal, and where the digits end
    {"7", 0, 0, 1, 10},
    {"169,2", 0, 0, 3, 10},
    {"1e3", 0, 0, 1, 10},
    {"  42 ", 2, 2, 4, 10},
    {"\t\r\v\f9", 4, 4, 5, 10},
    // octal: the leading 0 is a digit, and the digits stop before an 8 or a 9
    {"0", 0, 0, 1, 8},
    {"017", 0, 0, 3, 8},
    {"092", 0, 0, 1, 8},
    {"0078,", 0, 0, 3, 8},
    {"00", 0, 0, 2, 8},
    // hexadecimal: the digits follow the prefix
    {"0x0F", 0, 2, 4, 16},
    {"0XfFg", 0, 2, 4, 16},
    {"0x0", 0, 2, 3, 16},
    // signs
    {"-1", 0, 1, 2, 10},
    {"+017", 0, 1, 4, 8},
    {" -0x1f", 1, 4, 6, 16},
    // numbers that overflow still have their digits
    {"99999999999,1", 0, 0, 11, 10},
    {"-4294967296", 0, 1, 11, 10},
    {"0x100000000", 0, 2, 11, 16},
    {"040000000000", 0, 0, 12, 8},
    // no number
    {"", -1, -1, -1, 0},
    {"   ", -1, -1, -1, 0},
    {"x", -1, -1, -1, 0},
    {",1", -1, -1, -1, 0},
    {"0x", -1, -1, -1, 0},
    {"0xg", -1, -1, -1, 0},
    {"-", -1, -1, -1, 0},
    {"- 1", -1, -1, -1, 0},
    {"+-1", -1, -1, -1, 0},
    {"&H55", -1, -1, -1, 0},
    {"$FF", -1, -1, -1, 0},
    {".5", -1, -1, -1, 0},
    {"\x80"
     "1",
     -1, -1, -1, 0},
};

const char* at(const std::string& text, std::ptrdiff_t offset) {
    return offset < 0 ? nullptr : text.c_str() + offset;
}

TEST(NumberExtent, FindsTheParts) {
    for (const ExtentCase& c : extent_cases) {
        const NumberExtent extent = number_extent(c.text.c_str());
        EXPECT_EQ(extent.start, at(c.text, c.start)) << '"' << c.text << '"';
        EXPECT_EQ(extent.digits, at(c.text, c.digits)) << '"' << c.text << '"';
        EXPECT_EQ(extent.end, at(c.text, c.end)) << '"' << c.text << '"';
        EXPECT_EQ(extent.base, c.base) << '"' << c.text << '"';
    }
}

// On random texts the extent is the number parse_unsigned reads: the same end where it reads
// one, and digits where it reports overflow.
TEST(NumberExtent, MatchesTheNumberReader) {
    const char* const pieces[] = {"0", "7",  "9", "8", "a", "F",  "g",  "x",          "X",
                                  " ", "\t", "-", "+", ",", "00", "0x", "99999999999"};
    std::mt19937 random(17);
    std::uniform_int_distribution<std::size_t> count_of(0, 8);
    std::uniform_int_distribution<std::size_t> piece_of(0, std::size(pieces) - 1);
    for (int trial = 0; trial < testing::rounds(50000); ++trial) {
        std::string text;
        for (std::size_t n = count_of(random); n > 0; --n) {
            text += pieces[piece_of(random)];
        }
        const char* end = nullptr;
        const std::uint32_t value = parse_unsigned(text.c_str(), end);
        const NumberExtent extent = number_extent(text.c_str());
        if (end != text.c_str()) {
            ASSERT_EQ(extent.end, end) << '"' << text << '"';
        } else if (value == UINT32_MAX) {
            ASSERT_NE(extent.start, nullptr) << '"' << text << '"';
            ASSERT_LT(extent.digits, extent.end) << '"' << text << '"';
        } else {
            ASSERT_EQ(extent.start, nullptr) << '"' << text << '"';
        }
    }
}

}  // namespace
}  // namespace quorbel
