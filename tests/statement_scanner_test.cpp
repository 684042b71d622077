#include "listing/statement_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "listing/number_reader.h"
#include "listing/whitespace.h"

namespace quorbel {
namespace {

using Bytes = std::vector<std::uint8_t>;

using ValueReader = const char* (*)(std::uint8_t&, const char*);

// The value list's rules over the plain number reader: the model next_data_byte, which reads
// short decimal numbers on a fast path, must match.
const char* plain_next_data_byte(std::uint8_t& byte, const char* position) {
    const char* const start = skip_spaces(position);
    const char* end = nullptr;
    const std::uint32_t value = parse_unsigned(start, end);
    if (end == start || value > UINT8_MAX) {
        return nullptr;
    }
    byte = static_cast<std::uint8_t>(value);
    const char* const p = skip_spaces(end);
    return *p == ',' ? p + 1 : p;
}

// Every byte the value list yields, calling `next` as the run calls next_data_byte.
Bytes values_of(const std::string& list, ValueReader next = next_data_byte) {
    Bytes bytes;
    std::uint8_t byte = 0;
    for (const char* p = list.c_str(); (p = next(byte, p)) != nullptr;) {
        EXPECT_GE(p, list.c_str());
        EXPECT_LE(p, list.c_str() + list.size());
        bytes.push_back(byte);
    }
    return bytes;
}

struct ListCase {
    std::string text;  // what follows the keyword
    Bytes bytes;
};

const ListCase list_cases[] = {
    // separators
    {" 1,2", {1, 2}},
    {"1 2", {1, 2}},
    {"1 , 2", {1, 2}},
    {"1\t2", {1, 2}},
    {"1\r2", {1, 2}},
    {"1,\t2", {1, 2}},
    {"1\t,2", {1}},
    {"1\r,2", {1}},
    {"1,,2", {1}},
    {"1,2,", {1, 2}},
    {"1+2", {1, 2}},
    {"1-0", {1, 0}},
    {"1-1", {1}},
    {"08", {0, 8}},
    {"1 2 3 : REM", {1, 2, 3}},
    {"169,0x0F, 017\n", {0xA9, 0x0F, 0x0F}},
    // number forms and the 255 limit
    {"255,0xff,0377", {255, 255, 255}},
    {"0XfF", {255}},
    {"1,256,2", {1}},
    {"0x100", {}},
    {"0400", {}},
    {"300", {}},
    {"-1", {}},
    {"-0", {0}},
    {"+7", {7}},
    {"-4294967295", {1}},
    {"-255", {}},
    {"12abc", {12}},
    {"1e3", {1}},
    {"0x,1", {}},
    {"0xg", {}},
    {"1,x,2", {1}},
    {"99999999999,1", {}},
    {"4294967296,1", {}},
    // empty lists
    {"", {}},
    {"\n", {}},
    {"X", {}},
    {"   ", {}},
};

TEST(NextDataByte, YieldsTheValueList) {
    for (const ValueReader next : {&next_data_byte, &plain_next_data_byte}) {
        for (const ListCase& c : list_cases) {
            EXPECT_EQ(values_of(c.text, next), c.bytes)
                << "value list \"" << c.text << "\""
                << (next == &next_data_byte ? "" : " (plain model)");
        }
    }
}

// Random value lists of short and long numbers in every form and separators good and bad.
TEST(NextDataByte, MatchesThePlainModel) {
    const char* const pieces[] = {"0",  "7",  "42",  "255", "256", "999", "1000",
                                  "08", "0x", "0xf", "017", "-1",  "+9",  " ",
                                  ",",  ",,", "\t",  "\r",  "x",   "\n",  "1234567890123"};
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> count_of(0, 12);
    std::uniform_int_distribution<std::size_t> piece_of(0, std::size(pieces) - 1);
    for (int trial = 0; trial < 50000; ++trial) {
        std::string list;
        for (std::size_t n = count_of(random); n > 0; --n) {
            list += pieces[piece_of(random)];
        }
        ASSERT_EQ(values_of(list), values_of(list, plain_next_data_byte)) << '"' << list << '"';
    }
}

TEST(NextDataByte, LeavesTheByteAloneWithoutAValue) {
    std::uint8_t byte = 0x5A;
    EXPECT_EQ(next_data_byte(byte, "256"), nullptr);
    EXPECT_EQ(byte, 0x5A);
}

TEST(NextDataByte, StepsOverOneComma) {
    const char* const text = "7 , 8";
    std::uint8_t byte = 0;
    EXPECT_EQ(next_data_byte(byte, text), text + 3);
    EXPECT_EQ(byte, 7);
}

TEST(MatchDataKeyword, FindsTheKeywordAfterSpaces) {
    struct KeywordCase {
        std::string text;
        std::ptrdiff_t end;  // -1: no keyword
    };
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

TEST(LineIsBlank, OnlyWhitespaceIsBlank) {
    for (const char* blank : {"", "\n", " ", "\t\r\v\f \n", "  \r\n"}) {
        EXPECT_TRUE(line_is_blank(blank)) << '"' << blank << '"';
    }
    for (const char* not_blank : {"x", " \t.", "\x80", " \xa0\n", "\x1a"}) {
        EXPECT_FALSE(line_is_blank(not_blank)) << '"' << not_blank << '"';
    }
}

}  // namespace
}  // namespace quorbel
