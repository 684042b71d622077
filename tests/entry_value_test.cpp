// The plain definition of the common entry against parse_unsigned, on every entry of one to four
// bytes over the bytes that matter to the number syntax, and on every byte value in each form it
// must take; the word readers of kernels/entry_value.h against it.

#include "kernels/entry_value.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kernels/byte_order.h"
#include "listing/number_reader.h"
#include "testing/common_entry.h"

namespace quorbel {
namespace {

using testing::common_entry_value;

// Whatever common_entry_value takes, parse_unsigned reads the same, ending right after the entry.
TEST(CommonEntryValue, AgreesWithParseUnsigned) {
    const std::string alphabet = "0123456789aAfFgxX+- \t,";
    std::string entry;
    const auto check = [&entry] {
        // A comma after the entry, and after it more bytes that a word reader may look at.
        const std::string text = entry + ",,,,";
        const std::uint32_t value = common_entry_value(text.c_str(), entry.size());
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
TEST(CommonEntryValue, TakesEveryByteValueInEachForm) {
    for (unsigned value = 0; value <= 0xFF; ++value) {
        for (const char* form : {"%u", "0%o", "0x%x", "0X%X", "0x%02x"}) {
            char entry[8];
            const int length = std::snprintf(entry, sizeof entry, form, value);
            EXPECT_EQ(common_entry_value(entry, static_cast<std::size_t>(length)), value) << entry;
        }
    }
    for (const char* declined : {"256", "999", "0400", "0x", "00000", "+1", "08", "0x100", "1a"}) {
        const std::string text = std::string(declined) + ",,,,";
        EXPECT_GT(common_entry_value(text.c_str(), std::string(declined).size()), 0xFFU)
            << declined;
    }
}

// zero_entry_value, which checks the bytes itself, gives what common_entry_value gives for every
// entry of two to four bytes that a 0 opens, over every byte that may stand in an entry.
TEST(ZeroEntryValue, AgreesWithCommonEntryValue) {
    std::string entry_bytes;
    for (unsigned byte = 0x21; byte <= 0xFF; ++byte) {
        if (byte != ',') {
            entry_bytes.push_back(static_cast<char>(byte));
        }
    }
    const auto expect_same = [](const char(&entry)[4], std::size_t length) {
        const std::uint32_t expected = common_entry_value(entry, length);
        const std::uint32_t value = zero_entry_value(little_endian<std::uint32_t>(entry), length);
        if (expected <= 0xFF || value <= 0xFF) {
            ASSERT_EQ(value, expected) << std::string(entry, length);
        }
    };
    for (const char b : entry_bytes) {
        for (const char c : entry_bytes) {
            for (const char d : entry_bytes) {
                const char entry[4] = {'0', b, c, d};
                expect_same(entry, 4);
            }
            const char entry[4] = {'0', b, c, ','};
            expect_same(entry, 3);
        }
        const char entry[4] = {'0', b, ',', ','};
        expect_same(entry, 2);
    }
}

// decimal_value, which trusts its caller that the bytes are digits and the first is not a 0 that
// others follow, gives what common_entry_value gives for every such entry of one to three digits,
// whatever byte below '0' follows it.
TEST(DecimalValue, AgreesWithCommonEntryValue) {
    for (unsigned number = 0; number <= 999; ++number) {
        const std::string digits = std::to_string(number);
        for (const char after : {'\0', '\t', '\n', '\r', ' ', ',', '+', '-', '/'}) {
            char entry[4] = {after, after, after, after};
            digits.copy(entry, digits.size());
            EXPECT_EQ(decimal_value(little_endian<std::uint32_t>(entry), digits.size()),
                      common_entry_value(entry, digits.size()))
                << digits << " and " << static_cast<int>(after);
        }
    }
}

}  // namespace
}  // namespace quorbel
