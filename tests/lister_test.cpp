// quorbel-list's parts: the text of each value, the limits of a line and of the line numbers, the
// listing written over scripted reads and writes and judged by the read-back check, and the command
// line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lister/command_line.h"
#include "lister/line_writer.h"
#include "lister/listing_form.h"
#include "lister/listing_writer.h"
#include "testing/scripted_streams.h"
#include "testing/varied_bytes.h"
#include "testing/written_listing.h"

namespace quorbel {
namespace {

using testing::judge_written_listing;
using testing::RecordingSink;
using testing::SlicedSource;

constexpr auto decimal = ValueBase::decimal;
constexpr auto hexadecimal = ValueBase::hexadecimal;
constexpr auto octal = ValueBase::octal;

using testing::varied_bytes;

TEST(ValueText, EachBaseAsQuorbelReadsIt) {
    struct TextCase {
        std::uint8_t value;
        ValueBase base;
        const char* text;
    };
    const TextCase cases[] = {
        {0, decimal, "0"},          {7, decimal, "7"},          {10, decimal, "10"},
        {255, decimal, "255"},      {0, hexadecimal, "0x00"},   {15, hexadecimal, "0x0F"},
        {171, hexadecimal, "0xAB"}, {255, hexadecimal, "0xFF"}, {0, octal, "0"},
        {7, octal, "07"},           {8, octal, "010"},          {64, octal, "0100"},
        {255, octal, "0377"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(value_text(c.value, c.base), c.text) << int{c.value};
    }
}

// At the most values per line, the widest line there can be (line 2147483647, every value the
// longest text of its base) is within 499 bytes and is a statement that gives its bytes back;
// one value more would not be.
TEST(ListingForm, TheMostValuesALineKeepEveryLineWithin499Bytes) {
    for (const ValueBase base : {decimal, hexadecimal, octal}) {
        const std::uint32_t most = max_per_line(base);
        const std::uint8_t widest = base == hexadecimal ? 0xAB : 255;  // 255, 0xAB, 0377
        for (const bool crlf : {false, true}) {
            ListingForm form;
            form.base = base;
            form.per_line = most;
            form.start = 2147483647;
            form.crlf = crlf;
            const std::string bytes(most, static_cast<char>(widest));
            RecordingSink output;
            SlicedSource source(bytes, {});
            ASSERT_EQ(write_listing(source, std::nullopt, output, form).outcome,
                      ListingResult::written);
            EXPECT_EQ(judge_written_listing(output.received, bytes, form), "");
            const std::size_t line_end = crlf ? 2 : 1;
            const std::size_t length = output.received.size() - line_end + 1;
            EXPECT_LE(length, 499U);
            EXPECT_GT(length + value_text(widest, base).size() + 1, 499U);
        }
    }
    EXPECT_EQ(max_per_line(decimal), 120U);
    EXPECT_EQ(max_per_line(hexadecimal), 96U);
    EXPECT_EQ(max_per_line(octal), 96U);
}

TEST(ListingForm, LinesThatFitEndAtTheLargestLineNumber) {
    EXPECT_EQ(lines_that_fit(10, 10), 214748364U);
    EXPECT_EQ(lines_that_fit(1, 1), 2147483647U);
    EXPECT_EQ(lines_that_fit(2147483647, 1), 1U);
    EXPECT_EQ(lines_that_fit(2147483647, 2147483647), 1U);
    EXPECT_EQ(lines_that_fit(2147483640, 7), 2U);  // 2147483640 and 2147483647
    EXPECT_EQ(lines_that_fit(2147483640, 8), 1U);
    EXPECT_EQ(lines_that_fit(1, 2147483646), 2U);  // 1 and 2147483647
}

struct Written {
    ListingResult result;
    std::string listing;
    int reads;
};

Written list(const std::string& bytes, const ListingForm& form,
             const std::vector<std::size_t>& read_sizes = {},
             std::optional<std::uint64_t> size = std::nullopt, int fail_at_read = 0,
             int fail_at_write = 0) {
    SlicedSource source(bytes, read_sizes);
    source.fail_at_read = fail_at_read;
    RecordingSink output;
    output.fail_at_write = fail_at_write;
    const ListingResult result = write_listing(source, size, output, form);
    EXPECT_EQ(output.closes, 0);
    return {result, output.received, source.reads()};
}

TEST(WriteListing, TheDefaultForm) {
    const Written written = list("Hello, world!\n", {});
    EXPECT_EQ(written.result.outcome, ListingResult::written);
    EXPECT_EQ(written.listing,
              "10 DATA 72,101,108,108,111,44,32,119\n20 DATA 111,114,108,100,33,10\n");
}

TEST(WriteListing, EveryOption) {
    ListingForm form;
    form.start = 1000;
    form.step = 5;
    form.per_line = 3;
    form.base = hexadecimal;
    form.lower_case_keyword = true;
    form.crlf = true;
    form.end_byte = true;
    EXPECT_EQ(list(std::string("\x00\x0f\xff\x80", 4), form).listing,
              "1000 data 0x00,0x0F,0xFF\r\n1005 data 0x80\r\n\x1a");
    form.base = octal;
    form.crlf = false;
    form.end_byte = false;
    EXPECT_EQ(list(std::string("\x00\x07\x08\xff", 4), form).listing,
              "1000 data 0,07,010\n1005 data 0377\n");
}

// Whatever the sizes and the reads, the listing passes the read-back check; an empty file gives an
// empty listing, with only the end byte when it is asked for.
TEST(WriteListing, EverySizeAndEveryReadReadsBackAsItsBytes) {
    const std::vector<std::vector<std::size_t>> reads = {{}, {1}, {7, 1, 300}, {65535}};
    for (const std::size_t size : {0U, 1U, 7U, 8U, 9U, 511U, 512U, 513U, 65536U, 65537U, 140000U}) {
        const std::string bytes = varied_bytes(size);
        // Reads of a byte each, and lines of a byte each, only where they are few.
        const std::size_t first_reads = size > 1000 ? 2 : 0;
        const std::uint32_t fewest_per_line = size > 1000 ? 8 : 1;
        for (const ValueBase base : {decimal, hexadecimal, octal}) {
            for (const std::uint32_t per_line : {fewest_per_line, 8U, 96U}) {
                ListingForm form;
                form.base = base;
                form.per_line = per_line;
                form.crlf = per_line == 8;
                form.end_byte = per_line < 8;
                for (std::size_t r = first_reads; r < reads.size(); ++r) {
                    const std::vector<std::size_t>& read_sizes = reads[r];
                    const Written written = list(bytes, form, read_sizes);
                    ASSERT_EQ(written.result.outcome, ListingResult::written) << size;
                    EXPECT_EQ(written.result.bytes, size);
                    EXPECT_EQ(judge_written_listing(written.listing, bytes, form), "")
                        << size << " bytes, " << per_line << " a line";
                }
            }
        }
    }
    ListingForm form;
    EXPECT_EQ(list("", form).listing, "");
    form.end_byte = true;
    EXPECT_EQ(list("", form).listing, "\x1a");
}

// The read-back check catches a listing that would not give its bytes back.
TEST(WriteListing, TheReadBackCheckJudgesEachLine) {
    const ListingForm form;
    const std::string bytes = "\x01\x02";
    EXPECT_EQ(judge_written_listing("10 DATA 1,2\n", bytes, form), "");
    EXPECT_NE(judge_written_listing("10 DATA 1,3\n", bytes, form), "");
    EXPECT_NE(judge_written_listing("10 DATA 1,2,3\n", bytes, form), "");
    EXPECT_NE(judge_written_listing("10 DATA 1\n20 DATA 2\n", bytes, form), "");
    EXPECT_NE(judge_written_listing("010 DATA 1,2\n", bytes, form), "");
    EXPECT_NE(judge_written_listing("10 DATA 1,2", bytes, form), "");
    EXPECT_NE(judge_written_listing("10 data 1,2\n", bytes, form), "");
    EXPECT_NE(judge_written_listing("10 DATA 1,2\n\x1a", bytes, form), "");
    EXPECT_NE(judge_written_listing("10 DATA 1," + std::string(490, ' ') + "2\n", bytes, form), "");
}

// The lines that fit carry start, start + step, ... up to 2147483647; a file with more bytes is
// refused, and before anything is written whenever that is known before the first write: from
// the size of a regular file, or when the input passes the limit or ends within its first 64 KiB.
TEST(WriteListing, RefusesLineNumbersPast2147483647) {
    ListingForm form;
    form.start = 2147483640;
    form.step = 4;  // 2147483640 and 2147483644
    form.per_line = 2;
    Written written = list("abcd", form);
    EXPECT_EQ(written.result.outcome, ListingResult::written);
    EXPECT_EQ(written.listing, "2147483640 DATA 97,98\n2147483644 DATA 99,100\n");

    written = list("abcde", form, {1});
    EXPECT_EQ(written.result.outcome, ListingResult::too_many_lines);
    EXPECT_EQ(written.result.bytes, 5U);
    EXPECT_TRUE(written.result.whole_input);
    EXPECT_EQ(written.listing, "");
    EXPECT_FALSE(written.result.wrote);

    // A regular file's size tells at once, before any read.
    written = list(varied_bytes(100000), form, {}, 100000);
    EXPECT_EQ(written.result.outcome, ListingResult::too_many_lines);
    EXPECT_EQ(written.result.bytes, 100000U);
    EXPECT_EQ(written.reads, 0);
    EXPECT_EQ(written.listing, "");

    // A pipe that passes the limit in its first 64 KiB is seen to before anything is written.
    written = list(varied_bytes(100000), form, {4096});
    EXPECT_EQ(written.result.outcome, ListingResult::too_many_lines);
    EXPECT_EQ(written.result.bytes, 65536U);
    EXPECT_FALSE(written.result.whole_input);
    EXPECT_EQ(written.listing, "");

    // Past that, the listing stops at a line, and the lines before it stay written.
    form.start = 2147483647 - 9999;
    form.step = 1;
    form.per_line = 8;  // 10000 lines of 8 bytes
    const std::string bytes = varied_bytes(150000);
    written = list(bytes, form);
    EXPECT_EQ(written.result.outcome, ListingResult::too_many_lines);
    EXPECT_EQ(written.result.bytes, 131072U);
    EXPECT_FALSE(written.result.whole_input);
    EXPECT_TRUE(written.result.wrote);
    const auto lines =
        static_cast<std::size_t>(std::count(written.listing.begin(), written.listing.end(), '\n'));
    EXPECT_GT(lines, 0U);
    EXPECT_EQ(judge_written_listing(written.listing, bytes.substr(0, lines * 8), form), "");

    // With its size known, the same file is refused before anything is written.
    written = list(bytes, form, {}, bytes.size());
    EXPECT_EQ(written.result.outcome, ListingResult::too_many_lines);
    EXPECT_EQ(written.listing, "");
    // Exactly the bytes of the lines that fit are listed.
    written = list(bytes.substr(0, 80000), form, {}, 80000);
    EXPECT_EQ(written.result.outcome, ListingResult::written);
    EXPECT_EQ(judge_written_listing(written.listing, bytes.substr(0, 80000), form), "");
}

// A failed read ends the listing; the lines of the bytes before it are written, and no line is
// made of a part of a line's bytes.
TEST(WriteListing, AFailedReadEndsTheListing) {
    const ListingForm form;
    const std::string bytes = varied_bytes(70000);
    Written written = list(bytes, form, {1000}, std::nullopt, 3);
    EXPECT_EQ(written.result.outcome, ListingResult::read_failed);
    EXPECT_EQ(written.result.error, platform::input_output_error());
    EXPECT_EQ(written.listing, "");

    written = list(bytes, form, {1000}, std::nullopt, 68);
    EXPECT_EQ(written.result.outcome, ListingResult::read_failed);
    EXPECT_EQ(written.result.bytes, 66536U);  // read 66 was cut to the 536 bytes it asked for
    EXPECT_EQ(judge_written_listing(written.listing, bytes.substr(0, 65536), form), "");
}

// After a failed write nothing more is written.
TEST(WriteListing, AFailedWriteEndsTheListing) {
    const ListingForm form;
    const std::string bytes = varied_bytes(200000);
    for (const int failing : {1, 2, 5}) {
        const Written written = list(bytes, form, {}, std::nullopt, 0, failing);
        EXPECT_EQ(written.result.outcome, ListingResult::write_failed) << failing;
        EXPECT_EQ(written.result.error, platform::no_space_error());
        EXPECT_EQ(written.result.wrote, true);
    }
    // The last write, which only the flush at the end makes, fails as any other does.
    const Written short_listing = list("ab", form, {}, std::nullopt, 0, 1);
    EXPECT_EQ(short_listing.result.outcome, ListingResult::write_failed);
    EXPECT_EQ(short_listing.result.error, platform::no_space_error());
    ListingForm ending = form;
    ending.end_byte = true;
    const Written end_byte_only = list("", ending, {}, std::nullopt, 0, 1);
    EXPECT_EQ(end_byte_only.result.outcome, ListingResult::write_failed);
    EXPECT_EQ(end_byte_only.result.error, platform::no_space_error());
}

struct CommandCase {
    std::vector<std::string> arguments;
    ListCommand::Action action;
    std::string problem_or_file;  // the problem, or the file for a listing
};

TEST(ListCommandLine, OptionsAndTheirRefusals) {
    const CommandCase cases[] = {
        {{}, ListCommand::list, "-"},
        {{"-"}, ListCommand::list, "-"},
        {{"font.bin"}, ListCommand::list, "font.bin"},
        {{"--", "-s"}, ListCommand::list, "-s"},
        {{"-h", "--foo"}, ListCommand::help, ""},
        {{"a.bin", "--help"}, ListCommand::help, ""},
        {{"--version"}, ListCommand::version, ""},
        {{"--foo"}, ListCommand::usage_error, "unknown option --foo"},
        {{"-lc"}, ListCommand::usage_error, "unknown option -lc"},
        {{"-s10"}, ListCommand::usage_error, "unknown option -s10"},
        {{"--lower=yes"}, ListCommand::usage_error, "unknown option --lower=yes"},
        {{"-s"}, ListCommand::usage_error, "option -s needs a value"},
        {{"a", "b"}, ListCommand::usage_error, "a second file b: the listing is of one file"},
        {{"--start", "0"},
         ListCommand::refused,
         "--start 0: the first line number is a decimal number of 1 to 2147483647"},
        {{"-s", "2147483648"},
         ListCommand::refused,
         "-s 2147483648: the first line number is a decimal number of 1 to 2147483647"},
        {{"--step=0x10"},
         ListCommand::refused,
         "--step 0x10: the step is a decimal number of 1 to 2147483647"},
        {{"-i", "-5"},
         ListCommand::refused,
         "-i -5: the step is a decimal number of 1 to 2147483647"},
        {{"-n", "0"},
         ListCommand::refused,
         "-n 0: the number of values per line is a decimal number from 1"},
        {{"-n", "121"},
         ListCommand::refused,
         "-n 121: a line holds at most 120 values in decimal, so that it stays within 499 bytes"},
        {{"--per-line=97", "-b", "oct"},
         ListCommand::refused,
         "--per-line 97: a line holds at most 96 values in octal, so that it stays within 499 "
         "bytes"},
        {{"-b", "bin"}, ListCommand::refused, "-b bin: the base is dec, hex or oct"},
    };
    for (const CommandCase& c : cases) {
        const ListCommand command = parse_list_command_line(c.arguments);
        const std::string shown = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(command.action, c.action) << shown;
        EXPECT_EQ(command.action == ListCommand::list ? command.file : command.problem,
                  c.problem_or_file)
            << shown;
    }

    const ListCommand command = parse_list_command_line(
        {"-s", "100", "--step=1", "--per-line", "120", "-n", "96", "--base=hex", "-l", "-c", "-z"});
    ASSERT_EQ(command.action, ListCommand::list);
    EXPECT_EQ(command.form.start, 100U);
    EXPECT_EQ(command.form.step, 1U);
    EXPECT_EQ(command.form.per_line, 96U);
    EXPECT_EQ(command.form.base, hexadecimal);
    EXPECT_TRUE(command.form.lower_case_keyword);
    EXPECT_TRUE(command.form.crlf);
    EXPECT_TRUE(command.form.end_byte);
    const ListingForm defaults = parse_list_command_line({}).form;
    EXPECT_EQ(defaults.start, 10U);
    EXPECT_EQ(defaults.step, 10U);
    EXPECT_EQ(defaults.per_line, 8U);
    EXPECT_EQ(defaults.base, decimal);
    EXPECT_FALSE(defaults.lower_case_keyword || defaults.crlf || defaults.end_byte);
}

}  // namespace
}  // namespace quorbel
