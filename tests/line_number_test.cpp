// read_line_number against parse_unsigned, from the start of a line in a buffer of exactly the
// eight bytes it may read: every text of up to four bytes over the bytes that matter to a line
// number, and numbers of every digit count followed by every byte.

#include "kernels/line_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "listing/number_reader.h"

namespace quorbel {
namespace {

// The line `text` and its NUL, in a buffer of no more bytes than read_line_number may read.
void expect_as_parse_unsigned(const std::string& text) {
    std::vector<char> line(std::max<std::size_t>(text.size() + 1, 8), '\0');
    std::copy(text.begin(), text.end(), line.begin());
    const char* expected_end = nullptr;
    const std::uint32_t expected = parse_unsigned(line.data(), expected_end);
    const char* end = nullptr;
    ASSERT_EQ(read_line_number(line.data(), end), expected) << '"' << text << '"';
    ASSERT_EQ(end, expected_end) << '"' << text << '"';
}

TEST(LineNumber, AgreesWithParseUnsignedOnShortTexts) {
    const std::string alphabet = "0123456789aAfxX+- \t,D\x1a\x80\xff";
    for (const char a : alphabet) {
        for (const char b : alphabet) {
            for (const char c : alphabet) {
                for (const char d : alphabet) {
                    for (std::size_t length = 0; length <= 4; ++length) {
                        expect_as_parse_unsigned(std::string{a, b, c, d}.substr(0, length));
                    }
                }
            }
        }
    }
}

TEST(LineNumber, AgreesWithParseUnsignedOnEveryDigitCount) {
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> digit(0, 9);
    for (std::size_t digits = 1; digits <= 12; ++digits) {
        for (int round = 0; round < 20; ++round) {
            std::string number;
            for (std::size_t i = 0; i < digits; ++i) {
                number += static_cast<char>('0' + digit(random));
            }
            // The greatest numbers of seven and eight digits, and past 2^32.
            if (round == 0) {
                number = std::string(digits, '9');
            }
            for (int after = 0; after < 256; ++after) {
                expect_as_parse_unsigned(number + static_cast<char>(after) + " DATA 1");
            }
        }
    }
}

}  // namespace
}  // namespace quorbel
