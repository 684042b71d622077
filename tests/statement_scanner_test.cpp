/*
 * Checks the scanner of listing text: next_data_byte against the shared table of value lists,
 * match_data_keyword against single texts and every nonzero byte in each letter's place, and
 * line_is_blank. The first two return the position to go on from, or null when there is no value
 * or no keyword.
 */
#include "listing/statement_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/value_list_cases.h"

namespace quorbel {
namespace {

using testing::Bytes;
using testing::list_cases;
using testing::ListCase;

// Every byte the value list yields, calling next_data_byte as the run does.
Bytes values_of(const std::string& list) {
    Bytes bytes;
    std::uint8_t byte = 0;
    // Each call resumes where the last one stopped. Null ends the loop before the push, so a byte
    // left from the previous call is not recorded twice.
    for (const char* p = list.c_str(); (p = next_data_byte(byte, p)) != nullptr;) {
        EXPECT_GE(p, list.c_str());
        // The position may equal the end, where the terminating NUL stands, but not pass it.
        EXPECT_LE(p, list.c_str() + list.size());
        bytes.push_back(byte);
    }
    return bytes;
}

TEST(NextDataByte, YieldsTheValueList) {
    for (const ListCase& c : list_cases) {
        EXPECT_EQ(values_of(c.text), c.bytes) << "value list \"" << c.text << "\"";
    }
}

TEST(NextDataByte, LeavesTheByteAloneWithoutAValue) {
    std::uint8_t byte = 0x5A;
    // 256 is one more than a byte holds. The odd starting value would show a write made before the
    // refusal.
    EXPECT_EQ(next_data_byte(byte, "256"), nullptr);
    EXPECT_EQ(byte, 0x5A);
}

TEST(NextDataByte, StepsOverOneComma) {
    const char* const text = "7 , 8";
    std::uint8_t byte = 0;
    // In "7 , 8" the comma is at offset 2, so the position is 3, at the space before the 8, which
    // is left to the next call.
    EXPECT_EQ(next_data_byte(byte, text), text + 3);
    EXPECT_EQ(byte, 7);
}

TEST(MatchDataKeyword, FindsTheKeywordAfterSpaces) {
    struct KeywordCase {
        std::string text;
        std::ptrdiff_t end;  // -1: no keyword
    };
    // The end counts the skipped spaces: one space and four letters give 5. Nothing has to
    // separate the keyword from what follows, so "DATAX" matches, while a tab or CR before it is
    // not skipped.
    const KeywordCase cases[] = {
        {"DATA", 4},
        {" DATA 1", 5},
        {"   data", 7},
        {"dAtA1,2", 4},
        {"DATAX", 4},
        {"\tDATA", -1},
        {"\rDATA", -1},
        {"DAT", -1},
        {"", -1},
        {"REM x", -1},
        {"\x80"
         "ATA",
         -1},
        {"D\xc1TA", -1},
        {std::string("DA\0TA", 5), -1},  // the NUL ends the text
    };
    for (const KeywordCase& c : cases) {
        const char* const start = c.text.c_str();
        const char* const end = match_data_keyword(start);
        if (c.end < 0) {
            EXPECT_EQ(end, nullptr) << "match_data_keyword(\"" << c.text << "\")";
        } else {
            EXPECT_EQ(end, start + c.end) << "match_data_keyword(\"" << c.text << "\")";
        }
    }
}

// Each letter of the keyword is taken in either case and no other byte stands for it.
TEST(MatchDataKeyword, TakesEachLetterInEitherCaseAlone) {
    const std::string keyword = "DATA";
    for (std::size_t at = 0; at < keyword.size(); ++at) {
        // Starts at 1, as a zero byte would only cut the text short.
        for (unsigned byte = 1; byte < 256; ++byte) {
            std::string text = keyword;
            text[at] = static_cast<char>(byte);
            // Setting bit 0x20 gives the lower case: 'D' is 0x44 and 'd' 0x64.
            const bool letter = byte == static_cast<unsigned char>(keyword[at]) ||
                                byte == static_cast<unsigned char>(keyword[at] | 0x20);
            const char* const start = text.c_str();
            EXPECT_EQ(match_data_keyword(start), letter ? start + 4 : nullptr)
                << "byte " << byte << " at " << at;
        }
    }
}

TEST(LineIsBlank, OnlyWhitespaceIsBlank) {
    for (const char* blank : {"", "\n", " ", "\t\r\v\f \n", "  \r\n"}) {
        EXPECT_TRUE(line_is_blank(blank)) << '"' << blank << '"';
    }
    // Whitespace before another byte does not make a line blank, and neither 0x1A nor the bytes
    // from 0x80 up count as whitespace.
    for (const char* not_blank : {"x", " \t.", "\x80", " \xa0\n", "\x1a"}) {
        EXPECT_FALSE(line_is_blank(not_blank)) << '"' << not_blank << '"';
    }
}

}  // namespace
}  // namespace quorbel
