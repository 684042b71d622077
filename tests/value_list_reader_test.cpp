// Each kernel's read_data_bytes against next_data_byte, the definition of a value list, and
// against the portable kernel on lines rich in the bytes with rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "kernels/kernel.h"
#include "listing/statement_scanner.h"
#include "tests/kernel_parameters.h"
#include "tests/value_list_cases.h"

namespace quorbel {
namespace {

using testing::Bytes;
using testing::list_cases;
using testing::ListCase;

// The text, its NUL and exactly the bytes after it that the reader may look at, so that a read
// past them shows under AddressSanitizer. Those bytes hold a value list of their own, which
// must never be read.
std::vector<char> exact_buffer(const std::string& text) {
    std::vector<char> buffer(text.c_str(), text.c_str() + text.size() + 1);
    for (std::size_t i = 0; i < value_list_read_ahead; ++i) {
        buffer.push_back("1,2 3,"[i % 6]);
    }
    return buffer;
}

// Every byte a reader yields from the list, `capacity` at a time, and where each call but the
// last left `position`.
struct ArrayReading {
    Bytes bytes;
    std::vector<std::ptrdiff_t> stops;
    bool operator==(const ArrayReading&) const = default;
};

class ReadDataBytes : public ::testing::TestWithParam<const Kernel*> {
  protected:
    ArrayReading read_in_arrays(const std::vector<char>& text, std::size_t capacity) {
        ArrayReading reading;
        std::vector<std::uint8_t> array(capacity);
        const char* position = text.data();
        while (position != nullptr) {
            const std::size_t count = GetParam()->read_data_bytes(array.data(), capacity, position);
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

    // read_in_arrays must find next_data_byte's bytes, and its position after every `capacity`
    // of them.
    void expect_same_reading(const std::string& text, std::size_t capacity) {
        const std::vector<char> buffer = exact_buffer(text);
        ArrayReading model;
        std::uint8_t byte = 0;
        for (const char* p = buffer.data(); (p = next_data_byte(byte, p)) != nullptr;) {
            model.bytes.push_back(byte);
            if (model.bytes.size() % capacity == 0) {
                model.stops.push_back(p - buffer.data());
            }
        }
        EXPECT_EQ(read_in_arrays(buffer, capacity), model)
            << '"' << text << "\", capacity " << capacity;
    }
};

INSTANTIATE_TEST_SUITE_P(Kernels, ReadDataBytes, testing::every_kernel(), testing::kernel_name);

TEST_P(ReadDataBytes, YieldsTheValueList) {
    for (const ListCase& c : list_cases) {
        EXPECT_EQ(read_in_arrays(exact_buffer(c.text), 500).bytes, c.bytes)
            << "value list \"" << c.text << "\"";
        // Few places, and enough for a block's entries but then no longer.
        for (const std::size_t capacity : {1U, 2U, 3U, 33U, 40U}) {
            expect_same_reading(c.text, capacity);
        }
    }
}

TEST_P(ReadDataBytes, StopsAfterTheCapacity) {
    const std::vector<char> text = exact_buffer("1,22,133 ,4\n");
    std::uint8_t bytes[2] = {};
    const char* position = text.data();
    EXPECT_EQ(GetParam()->read_data_bytes(bytes, 2, position), 2U);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 22);
    EXPECT_EQ(position, text.data() + 5);
    EXPECT_EQ(GetParam()->read_data_bytes(bytes, 2, position), 2U);
    EXPECT_EQ(bytes[0], 133);
    EXPECT_EQ(bytes[1], 4);
    EXPECT_EQ(position, text.data() + 11);
    EXPECT_EQ(GetParam()->read_data_bytes(bytes, 2, position), 0U);
    EXPECT_EQ(position, nullptr);
}

// Entries and gaps longer than a block, and lists that reach past one, are read through to the
// end of the longest line.
TEST_P(ReadDataBytes, ReadsAcrossBlocks) {
    std::string spaced = "1";
    std::string long_list;
    for (int i = 0; i < 124; ++i) {
        long_list += std::to_string(i % 256) + ",";
    }
    for (const std::string& text :
         {"1" + std::string(70, ' ') + ",2", "1," + std::string(70, ' ') + "2",
          "1,\t" + std::string(70, '\t') + "2", std::string(70, '0') + "7,8",
          "1," + std::string(80, '1'), long_list, long_list + "0x1f,077,08,  9 , 10\t,11"}) {
        expect_same_reading(text, 500);
    }
}

// Random lists, mostly of the common entries (one to three digits and a comma) between which
// the others stand, in every position of a line and at its end.
TEST_P(ReadDataBytes, MatchesNextDataByte) {
    const char* const common[] = {"0,", "7,", "42,", "255,", "100,", "99,", "1,", "200,"};
    const char* const others[] = {"0",     "7",     "42",     "255",    "256",   "999",
                                  "1000",  "08",    "0x",     "0xf",    "017",   "-1",
                                  "+9",    " ",     ",",      ",,",     "\t",    "\r",
                                  "x",     "\n",    "00,",    "012,",   "1234,", "256,",
                                  "9 ,",   "5 ",    "1\n",    "\x80",   "0x1f,", "1234567890123",
                                  "0xFF,", "0X0,",  "0x0ff,", "0x100,", "0x,",   "0xg,",
                                  "0377,", "0400,", "08,",    "0,",     "255\n", "1a,",
                                  "+1,",   "-0,",   ", ",     " , ",    ",\t"};
    std::mt19937 random(13);
    std::uniform_int_distribution<std::size_t> count_of(0, 40);
    std::uniform_int_distribution<std::size_t> common_of(0, std::size(common) - 1);
    std::uniform_int_distribution<std::size_t> other_of(0, std::size(others) - 1);
    std::uniform_int_distribution<int> share_of(0, 9);
    std::uniform_int_distribution<std::size_t> capacity_of(1, 80);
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

// Random lines of the bytes with rules, in every length up to a block and beyond, each read
// from every offset: the kernel must give exactly the portable kernel's masks and values.
TEST_P(ReadDataBytes, MatchesThePortableKernel) {
    const Kernel& kernel = *GetParam();
    if (&kernel == &portable_kernel) {
        GTEST_SKIP() << "the portable kernel is the definition";
    }
    const std::string alphabet = std::string("\0\x1a\r\n, \t+-0x19aF\x80\xff", 17);
    std::mt19937 random(17);
    std::uniform_int_distribution<std::size_t> byte_of(0, alphabet.size() - 1);
    for (int trial = 0; trial < 3000; ++trial) {
        const auto length = static_cast<std::size_t>(trial % 130);
        std::string text(length, ' ');
        for (char& byte : text) {
            byte = alphabet[byte_of(random)];
        }
        const std::vector<char> buffer = exact_buffer(text);
        for (std::size_t from = 0; from <= length; ++from) {
            const char* const block = buffer.data() + from;
            ASSERT_EQ(kernel.value_masks(block), portable_kernel.value_masks(block))
                << "trial " << trial << ", offset " << from;
            ASSERT_EQ(kernel.letter_masks(block), portable_kernel.letter_masks(block))
                << "trial " << trial << ", offset " << from;
            ASSERT_TRUE(kernel.decimal_values(block) == portable_kernel.decimal_values(block))
                << "trial " << trial << ", offset " << from;
            const auto* const bytes = reinterpret_cast<const unsigned char*>(block);
            ASSERT_EQ(kernel.framing_masks(bytes), portable_kernel.framing_masks(bytes))
                << "trial " << trial << ", offset " << from;
            std::uint8_t values[500];
            std::uint8_t portable_values[500];
            const char* position = block;
            const char* portable_position = block;
            const std::size_t count = kernel.read_data_bytes(values, 500, position);
            ASSERT_EQ(count,
                      portable_kernel.read_data_bytes(portable_values, 500, portable_position));
            ASSERT_EQ(position, portable_position);
            ASSERT_TRUE(std::equal(values, values + count, portable_values))
                << "trial " << trial << ", offset " << from;
        }
    }
}

}  // namespace
}  // namespace quorbel
