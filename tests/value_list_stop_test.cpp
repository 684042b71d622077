/*
 * Checks the explanation value_list_stop gives for a position in a value list against
 * next_data_byte, which reads the value there. A table fixes the reason and the exact place for
 * chosen texts; random lists then check that both functions agree at each offset, whatever the
 * fragments join into.
 */
#include "listing/value_list_stop.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>

#include "listing/statement_scanner.h"
#include "tests/trial_rounds.h"

namespace quorbel {
namespace {

struct StopCase {
    std::string text;  // a position in a value list, as next_data_byte is called there
    StopReason reason;
    // Counted from the start of the text, past leading whitespace; at the end of the text it is
    // the offset of the NUL, so "\n" gives 1.
    std::ptrdiff_t at;  // where the number or the other text starts
};

// The order of magnitude picks the reason: 256 and 4294967295 are above_255, 4294967296 is
// overflow, with or without a minus. 092 has a value because 0 is read alone, 9 being no octal
// digit.
const StopCase stop_cases[] = {
    // a value stands there
    {"1,2", StopReason::none, 0},
    {"  255", StopReason::none, 2},
    {"\t7", StopReason::none, 1},
    {"-0", StopReason::none, 0},
    {"0x0F", StopReason::none, 0},
    {"092", StopReason::none, 0},
    // the end of the text
    {"", StopReason::end_of_text, 0},
    {"\n", StopReason::end_of_text, 1},
    {" \t\r\n", StopReason::end_of_text, 4},
    {std::string("  \0 9", 5), StopReason::end_of_text, 2},
    // no number
    {",2", StopReason::no_number, 0},
    {"\t,2", StopReason::no_number, 1},
    {"\r,2", StopReason::no_number, 1},
    {" : REM", StopReason::no_number, 1},
    {"' comment", StopReason::no_number, 0},
    {".5", StopReason::no_number, 0},
    {"&H55", StopReason::no_number, 0},
    {"$FF", StopReason::no_number, 0},
    {"REM", StopReason::no_number, 0},
    {"0x,1", StopReason::no_number, 0},
    {"- 1", StopReason::no_number, 0},
    {"\x80", StopReason::no_number, 0},
    // numbers outside 0 to 255
    {"256", StopReason::above_255, 0},
    {" 0400", StopReason::above_255, 1},
    {"0x100", StopReason::above_255, 0},
    {"-1", StopReason::above_255, 0},
    {"-11.23", StopReason::above_255, 0},
    {"4294967295", StopReason::above_255, 0},
    {"99999999999", StopReason::overflow, 0},
    {"\t-4294967296", StopReason::overflow, 1},
    {"0x100000000", StopReason::overflow, 0},
};

TEST(ValueListStop, TellsWhyNoValueStandsThere) {
    for (const StopCase& c : stop_cases) {
        const ListStop stop = value_list_stop(c.text.c_str());
        EXPECT_EQ(stop.reason, c.reason) << '"' << c.text << '"';
        // Compares addresses, not characters, so the stop must point into this very string.
        EXPECT_EQ(stop.text, c.text.c_str() + c.at) << '"' << c.text << '"';
    }
}

// At every position of random lists, a reason of none is exactly where next_data_byte yields a
// value, and the other reasons only where it yields none.
TEST(ValueListStop, AgreesWithNextDataByte) {
    // Fragments also join into new forms: "0" before "x" makes a prefix without digits, "0" before
    // "7" an octal number.
    const char* const pieces[] = {"0",  "7",  "42", "255", "256", "08", "0x",  "0xf",
                                  "-1", "-0", "+9", " ",   ",",   "\t", "\r",  "x",
                                  ":",  "\n", ".",  "&H",  "$",   "1e", "099", "99999999999"};
    std::mt19937 random(19);
    std::uniform_int_distribution<std::size_t> count_of(0, 10);
    std::uniform_int_distribution<std::size_t> piece_of(0, std::size(pieces) - 1);
    for (int trial = 0; trial < testing::rounds(20000); ++trial) {
        std::string list;
        for (std::size_t n = count_of(random); n > 0; --n) {
            list += pieces[piece_of(random)];
        }
        // Starts inside numbers too, as at offset 1 of "256", where 56 is a value; the last offset
        // is the terminating NUL.
        for (std::size_t offset = 0; offset <= list.size(); ++offset) {
            const char* const position = list.c_str() + offset;
            std::uint8_t byte = 0;
            const bool yields = next_data_byte(byte, position) != nullptr;
            const ListStop stop = value_list_stop(position);
            ASSERT_EQ(stop.reason == StopReason::none, yields) << '"' << list << "\" at " << offset;
            ASSERT_GE(stop.text, position);
            // Equality is allowed, since an end_of_text stop stands on the NUL.
            ASSERT_LE(stop.text, list.c_str() + list.size());
        }
    }
}

}  // namespace
}  // namespace quorbel
