// read_data_bytes, over the entries that each kernel finds, against next_data_byte, the definition
// of a value list, and each kernel against the portable one on lines rich in the bytes with
// rules.

#include "kernels/value_list_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "kernels/kernel.h"
#include "listing/statement_scanner.h"
#include "testing/classified_list.h"
#include "tests/kernel_parameters.h"
#include "tests/targeted_results.h"
#include "tests/trial_rounds.h"
#include "tests/value_list_cases.h"

namespace quorbel {
namespace {

using testing::Bytes;
using testing::list_cases;
using testing::ListCase;

// What comes after a list's line: a value list of its own, which must never be read.
const std::string next_lines = "1,2 3,1,2 3,1,2 3,1,2 3,1,2 3,1,2 3,1,2 3,1,2 3,1,2 3,1,2 3,1,2 3,";

// The places a list is found at: right after the keyword, after a space, at the start of the
// text, and across a block's end.
const std::string befores[] = {"10 DATA", "10 DATA ", "", std::string(61, ' ') + "DATA"};

// Every byte a reader yields from the list, `capacity` at a time, and where each call but the
// last left `position`, counted from the list's first byte.
struct ArrayReading {
    Bytes bytes;
    std::vector<std::ptrdiff_t> stops;
    bool operator==(const ArrayReading&) const = default;
};

class ReadDataBytes : public ::testing::TestWithParam<const Kernel*> {
  protected:
    testing::ClassifiedList list_of(const std::string& text,
                                    const std::string& before = befores[0]) {
        return testing::ClassifiedList(*GetParam(), before, text, next_lines);
    }

    static ArrayReading read_in_arrays(testing::ClassifiedList& list, std::size_t capacity,
                                       const char* from) {
        ArrayReading reading;
        std::vector<std::uint8_t> array(capacity);
        const char* position = from;
        while (position != nullptr) {
            const std::size_t count = list.read(array.data(), capacity, position);
            EXPECT_LE(count, capacity);
            reading.bytes.insert(reading.bytes.end(), array.begin(),
                                 array.begin() + static_cast<std::ptrdiff_t>(count));
            if (position != nullptr) {
                EXPECT_EQ(count, capacity);
                reading.stops.push_back(position - from);
            }
        }
        return reading;
    }

    static ArrayReading read_in_arrays(testing::ClassifiedList& list, std::size_t capacity) {
        return read_in_arrays(list, capacity, list.start());
    }

    // read_in_arrays must find next_data_byte's bytes, and its position after every `capacity`
    // of them, wherever the list stands.
    void expect_same_reading(const std::string& text, std::size_t capacity) {
        for (const std::string& before : befores) {
            testing::ClassifiedList list = list_of(text, before);
            ArrayReading model;
            std::uint8_t byte = 0;
            for (const char* p = list.start(); (p = next_data_byte(byte, p)) != nullptr;) {
                model.bytes.push_back(byte);
                if (model.bytes.size() % capacity == 0) {
                    model.stops.push_back(p - list.start());
                }
            }
            EXPECT_EQ(read_in_arrays(list, capacity), model)
                << '"' << text << "\", capacity " << capacity << ", after \"" << before << '"';
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Kernels, ReadDataBytes, testing::every_kernel(), testing::kernel_name);

TEST_P(ReadDataBytes, YieldsTheValueList) {
    for (const ListCase& c : list_cases) {
        testing::ClassifiedList list = list_of(c.text);
        EXPECT_EQ(read_in_arrays(list, 500).bytes, c.bytes) << "value list \"" << c.text << "\"";
        // Few places, and enough for a block's entries but then no longer.
        for (const std::size_t capacity : {1U, 2U, 3U, 33U, 40U}) {
            expect_same_reading(c.text, capacity);
        }
    }
}

TEST_P(ReadDataBytes, StopsAfterTheCapacity) {
    testing::ClassifiedList list = list_of("1,22,133 ,4\n");
    const char* const text = list.start();
    std::uint8_t bytes[2] = {};
    const char* position = text;
    EXPECT_EQ(list.read(bytes, 2, position), 2U);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 22);
    EXPECT_EQ(position, text + 5);
    EXPECT_EQ(list.read(bytes, 2, position), 2U);
    EXPECT_EQ(bytes[0], 133);
    EXPECT_EQ(bytes[1], 4);
    EXPECT_EQ(position, text + 11);
    EXPECT_EQ(list.read(bytes, 2, position), 0U);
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
    for (int trial = 0; trial < testing::rounds(50000); ++trial) {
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
// from every offset: the kernel must find exactly the portable kernel's classes, entries and
// values, and read the same.
TEST_P(ReadDataBytes, MatchesThePortableKernel) {
    const Kernel& kernel = *GetParam();
    if (&kernel == &portable_kernel) {
        GTEST_SKIP() << "the portable kernel is the definition";
    }
    const std::string alphabet = std::string("\0\x1a\r\n, \t+-0x19aF\x80\xff", 17);
    std::mt19937 random(17);
    std::uniform_int_distribution<std::size_t> byte_of(0, alphabet.size() - 1);
    for (int trial = 0; trial < testing::rounds(3000); ++trial) {
        const auto length = static_cast<std::size_t>(trial % 130);
        std::string text(length, ' ');
        for (char& byte : text) {
            byte = alphabet[byte_of(random)];
        }
        testing::ClassifiedList list(kernel, "", text, next_lines);
        testing::ClassifiedList portable_list(portable_kernel, "", text, next_lines);
        for (std::size_t block = 0; block * block_size < length + next_lines.size(); ++block) {
            const BlockClasses& classes = list.text().classes[block];
            const BlockClasses& portable = portable_list.text().classes[block];
            ASSERT_EQ(classes.controls, portable.controls) << "trial " << trial;
            ASSERT_EQ(classes.spaces, portable.spaces) << "trial " << trial;
            ASSERT_EQ(classes.commas, portable.commas) << "trial " << trial;
            ASSERT_EQ(classes.digits, portable.digits) << "trial " << trial;
            ASSERT_EQ(classes.zeros, portable.zeros) << "trial " << trial;
            ASSERT_EQ(classes.entries, portable.entries) << "trial " << trial;
            ASSERT_EQ(classes.starts, portable.starts) << "trial " << trial;
            ASSERT_EQ(classes.ends, portable.ends) << "trial " << trial;
            ASSERT_EQ(classes.valued_ends, portable.valued_ends) << "trial " << trial;
            ASSERT_EQ(classes.look_closer, portable.look_closer) << "trial " << trial;
            ASSERT_EQ(classes.common_list_stops, portable.common_list_stops) << "trial " << trial;
            for (std::uint64_t valued_ends = classes.valued_ends; valued_ends != 0;
                 valued_ends &= valued_ends - 1) {
                const std::size_t at =
                    block * block_size + static_cast<std::size_t>(__builtin_ctzll(valued_ends));
                ASSERT_EQ(list.text().values[at], portable_list.text().values[at])
                    << "trial " << trial << ", byte " << at;
            }
        }
        for (std::size_t from = 0; from <= length; ++from) {
            std::uint8_t values[500];
            std::uint8_t portable_values[500];
            const char* position = list.start() + from;
            const char* portable_position = portable_list.start() + from;
            const std::size_t count = list.read(values, 500, position);
            ASSERT_EQ(count, portable_list.read(portable_values, 500, portable_position));
            ASSERT_EQ(position == nullptr, portable_position == nullptr);
            ASSERT_TRUE(std::equal(values, values + count, portable_values))
                << "trial " << trial << ", offset " << from;
        }
    }
}

#if QUORBEL_AVX2_KERNEL
// AVX2's gather by shuffles against store_taken, on valued ends sparse and dense, in the low and
// the high bytes of a block: the same values, and no byte written past the 16 after them.
TEST(GatherByShuffles, StoresWhatStoreTakenStores) {
    const auto kernels = available_kernels();
    if (std::find(kernels.begin(), kernels.end(), &avx2_kernel) == kernels.end()) {
        GTEST_SKIP() << "this processor does not run the AVX2 kernel";
    }
    std::mt19937_64 random(17);
    for (int trial = 0; trial < testing::rounds(4000); ++trial) {
        std::uint64_t valued_ends = random();
        for (int sparser = trial % 4; sparser > 0; --sparser) {
            valued_ends &= random();
        }
        if (trial % 5 == 4) {
            valued_ends = ~valued_ends;
        }
        const std::uint64_t edges[] = {0, ~std::uint64_t{0}, std::uint64_t{1} << 63};
        if (trial < 3) {
            valued_ends = edges[trial];
        }
        std::uint8_t values[block_size];
        for (std::uint8_t& value : values) {
            value = static_cast<std::uint8_t>(random());
        }
        std::uint8_t expected[block_size];
        const std::size_t count = value_lists::store_taken(expected, values, valued_ends);
        std::uint8_t stored[block_size + 32];
        std::fill(std::begin(stored), std::end(stored), std::uint8_t{0xEE});
        ASSERT_EQ(testing::avx2_gather(stored, values, valued_ends), count) << valued_ends;
        ASSERT_TRUE(std::equal(expected, expected + count, stored)) << valued_ends;
        ASSERT_TRUE(std::all_of(stored + count + 16, std::end(stored), [](std::uint8_t byte) {
            return byte == 0xEE;
        })) << valued_ends;
    }
}
#endif

}  // namespace
}  // namespace quorbel
