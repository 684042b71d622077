// entry_value against parse_unsigned, on every entry of one to four bytes over the bytes that
// matter to the number syntax, and on every byte value in each form it must take.

#include "kernels/entry_value.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "listing/number_reader.h"

namespace quorbel {
namespace {

// Whatever entry_value takes, parse_unsigned reads the same, ending right after the entry.
TEST(EntryValue, AgreesWithParseUnsigned) {
    const std::string alphabet = "0123456789aAfFgxX+- \t,";
    std::string entry;
    const auto check = [&entry] {
        // A comma after the entry, and after it the bytes that entry_value may look at.
        const std::string text = entry + ",,,,";
        const std::uint32_t value = entry_value(text.c_str(), entry.size());
        if (value > 0xFF) {
            return;
        }
        const char* end = nullptr;
        ASSERT_EQ(parse_unsigned(text.c_str(), end), value) << '"' << entry << '"';
        ASSERT_EQ(end, text.c_str() + entry.size()) << '"' << entry << '"';
    };
    for (const char a : alphabet) {
        for (const char b : alphabet) {
            for (const char c : alphabet) {
                for (const char d : alphabet) {
                    for (const std::size_t length : {1U, 2U, 3U, 4U}) {
                        entry = std::string{a, b, c, d}.substr(0, length);
                        check();
                    }
                }
            }
        }
    }
}

// The common entries are all taken: 0 to 255 in decimal, in octal and in hexadecimal of
// either case.
TEST(EntryValue, TakesEveryByteValueInEachForm) {
    for (unsigned value = 0; value <= 0xFF; ++value) {
        for (const char* form : {"%u", "0%o", "0x%x", "0X%X", "0x%02x"}) {
            char entry[8];
            const int length = std::snprintf(entry, sizeof entry, form, value);
            EXPECT_EQ(entry_value(entry, static_cast<std::size_t>(length)), value) << entry;
        }
    }
    for (const char* declined : {"256", "999", "0400", "0x", "00000", "+1", "08", "0x100", "1a"}) {
        const std::string text = std::string(declined) + ",,,,";
        EXPECT_GT(entry_value(text.c_str(), std::string(declined).size()), 0xFFU) << declined;
    }
}

}  // namespace
}  // namespace quorbel
