// parse_unsigned on every 32-bit value in each of its forms, and on every numeral with the limit
// count of significant digits near 2^32 and near the largest such numeral, where the overflow
// test decides. Each numeral is followed by a comma, so the end position must be that comma.
// The work is spread over every core this process may run on.

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "listing/number_reader.h"

namespace quorbel {
namespace {

constexpr std::uint64_t two_to_32 = 1ULL << 32;

// How the numerals of one run of values are written.
struct Form {
    const char* prefix;  // sign, base prefix and leading zeros
    unsigned base;
    const char* digits;  // the digit alphabet of the base, in the case wanted
};

constexpr const char* decimal_digits = "0123456789";
constexpr const char* octal_digits = "01234567";
constexpr const char* lower_hex_digits = "0123456789abcdef";
constexpr const char* upper_hex_digits = "0123456789ABCDEF";

// A numeral that steps to the next value in place: its prefix and digits, then ",".
class Numeral {
  public:
    Numeral(const Form& form, std::uint64_t value) : form_(form) {
        assert(form.base >= 2);
        prefix_length_ = std::strlen(form.prefix);
        for (unsigned d = 0; d < form.base; ++d) {
            digit_value_[static_cast<unsigned char>(form.digits[d])] = static_cast<int>(d);
        }
        text_[comma] = ',';
        text_[comma + 1] = '\0';
        first_digit_ = comma;
        do {
            text_[--first_digit_] = form.digits[value % form.base];
            value /= form.base;
        } while (value != 0);
        place_prefix();
    }

    void step() {
        for (std::size_t at = comma; at-- > first_digit_;) {
            const int next = digit_value_[static_cast<unsigned char>(text_[at])] + 1;
            if (next < static_cast<int>(form_.base)) {
                text_[at] = form_.digits[next];
                return;
            }
            text_[at] = form_.digits[0];
        }
        text_[--first_digit_] = form_.digits[1];
        place_prefix();
    }

    const char* start() const { return text_ + start_; }
    const char* end() const { return text_ + comma; }

  private:
    static constexpr std::size_t comma = 60;

    void place_prefix() {
        start_ = first_digit_ - prefix_length_;
        std::memcpy(text_ + start_, form_.prefix, prefix_length_);
    }

    const Form form_;
    std::size_t prefix_length_ = 0;
    int digit_value_[256] = {};
    char text_[comma + 2] = {};
    std::size_t first_digit_ = comma;
    std::size_t start_ = comma;
};

// A run of values written in one form; values of 2^32 and more must overflow.
struct ValueRun {
    Form form;
    std::uint64_t first;
    std::uint64_t count;
};

struct Mismatch {
    std::string text;
    std::uint32_t value;
    std::ptrdiff_t end;
};

struct Findings {
    std::mutex lock;
    std::uint64_t mismatches = 0;
    std::vector<Mismatch> first_few;
};

void check_values(const ValueRun& run, std::uint64_t first, std::uint64_t count,
                  Findings& findings) {
    const bool minus = run.form.prefix[0] == '-';
    Numeral numeral(run.form, first);
    std::uint64_t mismatches = 0;
    for (std::uint64_t value = first; value < first + count; ++value, numeral.step()) {
        const char* end = nullptr;
        const std::uint32_t got = parse_unsigned(numeral.start(), end);
        const bool overflow = value >= two_to_32;
        const auto low = static_cast<std::uint32_t>(value);
        const std::uint32_t expected = overflow ? UINT32_MAX : minus ? 0U - low : low;
        const char* expected_end = overflow ? numeral.start() : numeral.end();
        if (got != expected || end != expected_end) {
            ++mismatches;
            const std::lock_guard<std::mutex> guard(findings.lock);
            if (findings.first_few.size() < 10) {
                findings.first_few.push_back({numeral.start(), got, end - numeral.start()});
            }
        }
    }
    const std::lock_guard<std::mutex> guard(findings.lock);
    findings.mismatches += mismatches;
}

unsigned usable_cores() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&cores)));
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

// Checks every run, cut into blocks that the threads take in turn.
void check_runs(const std::vector<ValueRun>& runs) {
    constexpr std::uint64_t block = 1 << 22;
    struct Block {
        const ValueRun* run;
        std::uint64_t first;
        std::uint64_t count;
    };
    std::vector<Block> blocks;
    for (const ValueRun& run : runs) {
        for (std::uint64_t at = 0; at < run.count; at += block) {
            blocks.push_back({&run, run.first + at, std::min(block, run.count - at)});
        }
    }

    Findings findings;
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < usable_cores(); ++t) {
        threads.emplace_back([&] {
            for (std::size_t b; (b = next++) < blocks.size();) {
                check_values(*blocks[b].run, blocks[b].first, blocks[b].count, findings);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    EXPECT_EQ(findings.mismatches, 0U);
    for (const Mismatch& m : findings.first_few) {
        ADD_FAILURE() << "\"" << m.text << "\" gives " << m.value << ", ending at offset " << m.end;
    }
}

TEST(NumberReaderExhaustive, EveryThirtyTwoBitValue) {
    check_runs({
        {{"", 10, decimal_digits}, 0, two_to_32},
        {{"0", 8, octal_digits}, 0, two_to_32},
        {{"0x", 16, lower_hex_digits}, 0, two_to_32},
        {{"0X", 16, upper_hex_digits}, 0, two_to_32},
    });
}

// With exactly 10 decimal, 11 octal or 9 hexadecimal significant digits the reader must find
// overflow from the last step alone. Leading zeros do not count; a decimal numeral has none,
// since a leading zero makes it octal.
TEST(NumberReaderExhaustive, NumeralsOfTheLimitLength) {
    constexpr std::uint64_t window = 1 << 26;
    const std::uint64_t largest_decimal = 9999999999ULL;       // 10 digits
    const std::uint64_t largest_octal = 077777777777ULL;       // 11 digits
    const std::uint64_t largest_hexadecimal = 0xFFFFFFFFFULL;  // 9 digits, all above 2^32 - 1
    std::vector<ValueRun> runs;
    for (const char* prefix : {"", "-", "+"}) {
        runs.push_back({{prefix, 10, decimal_digits}, two_to_32 - window, 2 * window});
        runs.push_back({{prefix, 10, decimal_digits}, largest_decimal + 1 - window, window});
    }
    for (const char* prefix : {"0", "-0", "0000000"}) {
        runs.push_back({{prefix, 8, octal_digits}, two_to_32 - window, 2 * window});
        runs.push_back({{prefix, 8, octal_digits}, largest_octal + 1 - window, window});
    }
    for (const Form& form :
         {Form{"0x", 16, lower_hex_digits}, Form{"0X", 16, upper_hex_digits},
          Form{"-0x", 16, upper_hex_digits}, Form{"0x000000", 16, lower_hex_digits}}) {
        runs.push_back({form, two_to_32, window});
        runs.push_back({form, largest_hexadecimal + 1 - window, window});
    }
    check_runs(runs);
}

}  // namespace
}  // namespace quorbel
