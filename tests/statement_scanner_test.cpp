#include "listing/statement_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "listing/data_bytes_reader.h"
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
    {"1,2 ,3, 4", {1, 2, 3, 4}},
    {"0x1f,0X0,0377,00,0,0x0ff,7\n", {0x1F, 0, 255, 0, 0, 255, 7}},
    {"08,1", {0, 8, 1}},
    {"012,12,0012", {10, 12, 10}},
    // number forms and the 255 limit
    {"255,0xff,0377", {255, 255, 255}},
    {"0XfF", {255}},
    {"1,256,2", {1}},
    {"1,0400,2", {1}},
    {"1,0x100,2", {1}},
    {"1,1000,2", {1}},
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

// The text in a buffer of its exact size, so that a read past the NUL shows under
// AddressSanitizer.
std::vector<char> exact_buffer(const std::string& text) {
    return {text.c_str(), text.c_str() + text.size() + 1};
}

// Every byte read_data_bytes yields from the list, `capacity` at a time, and where each call
// but the last left `position`.
struct ArrayReading {
    Bytes bytes;
    std::vector<std::ptrdiff_t> stops;
};

ArrayReading read_in_arrays(const std::vector<char>& text, std::size_t capacity) {
    ArrayReading reading;
    std::vector<std::uint8_t> array(capacity);
    const char* position = text.data();
    while (position != nullptr) {
        const std::size_t count = read_data_bytes(array.data(), capacity, position);
        EXPECT_LE(count, capacity);
        reading.bytes.insert(reading.bytes.end(), array.begin(),
                             array.begin() + static_cast<std::ptrdiff_t>(count));
        if (position != nullptr) {
            EXPECT_EQ(count, capacity);
            reading.stops.push_back(position - text.data());
        }
    }
    return reading;
}

// What read_in_arrays must find: next_data_byte's bytes, and its position after every
// `capacity` of them.
ArrayReading model_reading(const std::vector<char>& text, std::size_t capacity) {
    ArrayReading reading;
    std::uint8_t byte = 0;
    for (const char* p = text.data(); (p = next_data_byte(byte, p)) != nullptr;) {
        reading.bytes.push_back(byte);
        if (reading.bytes.size() % capacity == 0) {
            reading.stops.push_back(p - text.data());
        }
    }
    return reading;
}

void expect_same_reading(const std::string& text, std::size_t capacity) {
    const std::vector<char> buffer = exact_buffer(text);
    const ArrayReading read = read_in_arrays(buffer, capacity);
    const ArrayReading model = model_reading(buffer, capacity);
    EXPECT_EQ(read.bytes, model.bytes) << '"' << text << "\", capacity " << capacity;
    EXPECT_EQ(read.stops, model.stops) << '"' << text << "\", capacity " << capacity;
}

TEST(ReadDataBytes, YieldsTheValueList) {
    for (const ListCase& c : list_cases) {
        const std::vector<char> buffer = exact_buffer(c.text);
        EXPECT_EQ(read_in_arrays(buffer, 500).bytes, c.bytes) << "value list \"" << c.text << "\"";
        for (const std::size_t capacity : {1U, 2U, 3U}) {
            expect_same_reading(c.text, capacity);
        }
    }
}

TEST(ReadDataBytes, StopsAfterTheCapacity) {
    const std::vector<char> text = exact_buffer("1,22,133 ,4\n");
    std::uint8_t bytes[2] = {};
    const char* position = text.data();
    EXPECT_EQ(read_data_bytes(bytes, 2, position), 2U);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 22);
    EXPECT_EQ(position, text.data() + 5);
    EXPECT_EQ(read_data_bytes(bytes, 2, position), 2U);
    EXPECT_EQ(bytes[0], 133);
    EXPECT_EQ(bytes[1], 4);
    EXPECT_EQ(position, text.data() + 11);
    EXPECT_EQ(read_data_bytes(bytes, 2, position), 0U);
    EXPECT_EQ(position, nullptr);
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

// Random lists, mostly of the common entries (one to three digits and a comma) between which
// the others stand, in every position of a line and at its end.
TEST(ReadDataBytes, MatchesNextDataByte) {
    const char* const common[] = {"0,", "7,", "42,", "255,", "100,", "99,", "1,", "200,"};
    const char* const others[] = {"0",     "7",     "42",     "255",    "256",   "999",
                                  "1000",  "08",    "0x",     "0xf",    "017",   "-1",
                                  "+9",    " ",     ",",      ",,",     "\t",    "\r",
                                  "x",     "\n",    "00,",    "012,",   "1234,", "256,",
                                  "9 ,",   "5 ",    "1\n",    "\x80",   "0x1f,", "1234567890123",
                                  "0xFF,", "0X0,",  "0x0ff,", "0x100,", "0x,",   "0xg,",
                                  "0377,", "0400,", "08,",    "0,",     "255\n", "1a,",
                                  "+1,",   "-0,"};
    std::mt19937 random(13);
    std::uniform_int_distribution<std::size_t> count_of(0, 40);
    std::uniform_int_distribution<std::size_t> common_of(0, std::size(common) - 1);
    std::uniform_int_distribution<std::size_t> other_of(0, std::size(others) - 1);
    std::uniform_int_distribution<int> share_of(0, 9);
    std::uniform_int_distribution<std::size_t> capacity_of(1, 20);
    for (int trial = 0; trial < 50000; ++trial) {
        std::string list;
        for (std::size_t n = count_of(random); n > 0; --n) {
            list += share_of(random) < 8 ? common[common_of(random)] : others[other_of(random)];
        }
        expect_same_reading(list, 500);
        expect_same_reading(list, capacity_of(random));
        if (HasFailure()) {
            return;
        }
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
