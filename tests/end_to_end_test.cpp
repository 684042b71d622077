// quorbel run as a user runs it, on real files and pipes: the cases that hold on every system.
// The POSIX runner's own cases (a terminal, the full device, a FIFO, signals) are in
// end_to_end_posix_test.cpp; those of Windows (NUL, CON, a broken pipe) in
// end_to_end_windows_test.cpp.

#include "tests/end_to_end.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quorbel {
namespace {

namespace fs = std::filesystem;
using testing::argument;
using testing::closed_input;
using testing::expected_failures;
using testing::from_directory;
using testing::from_file;
using testing::from_path;
using testing::from_pipe;
using testing::Input;
using testing::is_failure_message;
using testing::read_file;
using testing::Result;
using testing::run_quorbel;
using testing::StandardOutput;
using testing::write_file;

const std::string usage_line = "usage: quorbel outfile < infile\r\n";

const std::string listing = "10 DATA 169,0x0F, 017\r\n\n20 data 1 2 3\n30DATA255";

TEST_F(EndToEnd, ConvertsFromAFileAndFromAPipe) {
    for (const Input& input : {from_file(listing), from_pipe(listing)}) {
        const Result result = convert(input);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(read_file(out_), "\xa9\x0f\x0f\x01\x02\x03\xff");
    }
}

// A listing larger than any pipe holds reaches the program as it reads.
TEST_F(EndToEnd, ConvertsALargeListingFromAPipe) {
    std::string large;
    std::string expected;
    for (int number = 1; number <= 50000; ++number) {
        large += std::to_string(number) + " DATA 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n";
        expected += "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10";
    }
    ASSERT_GT(large.size(), 2U << 20);
    const Result result = convert(from_pipe(large));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(read_file(out_), expected);
}

TEST_F(EndToEnd, ConvertsTheSample) {
    const fs::path examples = QUORBEL_SOURCE_DIR "/examples";
    const std::string sample = read_file(examples / "sample.lst");
    for (const Input& input : {from_file(sample), from_pipe(sample)}) {
        const Result result = convert(input);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(read_file(out_), read_file(examples / "sample.bin"));
    }
}

TEST_F(EndToEnd, TruncatesAnExistingFile) {
    write_file(out_, "old contents that must go");
    EXPECT_EQ(convert(from_file("\n\n")).status, 0);
    EXPECT_EQ(read_file(out_), "");
    write_file(out_, "old contents that must go");
    EXPECT_EQ(convert(from_file("1 DATA 65")).status, 0);
    EXPECT_EQ(read_file(out_), "A");
}

TEST_F(EndToEnd, WrongArgumentCountPrintsUsage) {
    const fs::path second = directory_ / "second.bin";
    for (const auto& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{argument(out_), argument(second)}}) {
        const Result result = run_quorbel(arguments, from_file("10 DATA 1\n"));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.output, usage_line);
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(result.input_read, 0);
        EXPECT_FALSE(fs::exists(out_));
        EXPECT_FALSE(fs::exists(second));
    }
}

TEST_F(EndToEnd, EchoesTheRejectedLine) {
    struct EchoCase {
        std::string input;
        int status;
        std::string output;
        std::string file;
    };
    const EchoCase cases[] = {
        {"10 DATA 1,2\n5 DATA 3\n", 2, "5 DATA 3\r\n\r\n", "\x01\x02"},
        {"10 DATA 1,2\r\n5 DATA 3\r\n", 2, "5 DATA 3\r\n\r\n", "\x01\x02"},
        {"10 DATA 1,2\n5 DATA 3", 2, "5 DATA 3\r\n", "\x01\x02"},
        {"10 DATA 1\n20\rDATA 2\n", 3, "20\rDATA 2\r\n\r\n", "\x01"},
        {"10 REM \xff\x80\n", 3, "10 REM \xff\x80\r\n\r\n", ""},
    };
    for (const EchoCase& c : cases) {
        const Result result = convert(from_pipe(c.input));
        EXPECT_EQ(result.status, c.status) << c.input;
        EXPECT_EQ(result.output, c.output) << c.input;
        EXPECT_EQ(result.errors, "") << c.input;
        EXPECT_EQ(read_file(out_), c.file) << c.input;
    }
}

// The output file is complete before the echo meets a closed standard output (or a broken pipe,
// which each system ends in its own way: EchoIntoABrokenPipe).
TEST_F(EndToEnd, EchoFailureCostsNoOutputBytes) {
    QUORBEL_SKIP_CLOSED_STREAMS_UNDER_NODE();
    const std::string input = "10 DATA 1,2\n20 DATA 3\n15 DATA 4\n";
    const Result closed = convert(from_file(input), {StandardOutput::closed});
    EXPECT_EQ(closed.status, 2);
    EXPECT_EQ(read_file(out_), "\x01\x02\x03");
}

TEST_F(EndToEnd, EndOfInputByteEndsAFile) {
    for (const std::string input :
         {"10 DATA 1\n20 DATA 2\n\x1a\n30 DATA 3\n", "10 DATA 1\n20 DATA 2\x1a\n30 DATA 3\n"}) {
        EXPECT_EQ(convert(from_file(input)).status, 0);
        EXPECT_EQ(read_file(out_), "\x01\x02");
    }
}

// Each read of a file asks for 512 bytes, so a run that stops early leaves the file read to the
// end of the read that held the last byte it took, for a program that shares the file to go on
// from there, however large the listing and wherever the file's offset stood at the start.
TEST_F(EndToEnd, AFileIsReadAsFarAsItsReadsOf512Bytes) {
    std::string lines;
    std::string bytes;
    for (int number = 1; lines.size() < 700000; ++number) {
        lines += std::to_string(number) + " DATA 1,2,3,4,5,6,7,8\n";
        bytes += "\x01\x02\x03\x04\x05\x06\x07\x08";
    }
    const auto read_to = [](std::size_t taken) {
        return static_cast<long>((taken + 511) / 512 * 512);
    };
    const std::string rejected = "5 DATA 9\n";
    std::string rest;
    for (int number = 1000000; rest.size() < 2000; ++number) {
        rest += std::to_string(number) + " DATA 7\n";
    }
    const struct {
        const char* name;
        std::string text;
        long long offset;
        int status;
        long read;  // from the offset
    } cases[] = {
        {"rejected", lines + rejected + rest, 0, 2, read_to(lines.size() + rejected.size())},
        {"rejected, offset", lines + rejected + rest, 1000, 2,
         read_to(lines.size() + rejected.size())},
        {"0x1A", lines + "\x1a" + rest, 0, 0, read_to(lines.size() + 1)},
        {"0x1A, offset", lines + "\x1a" + rest, 77, 0, read_to(lines.size() + 1)},
        {"whole", lines, 3, 0, static_cast<long>(lines.size())},
    };
    for (const auto& c : cases) {
        const Result result = convert(from_file(c.text, c.offset));
        EXPECT_EQ(result.status, c.status) << c.name << ": " << result.errors;
        EXPECT_TRUE(read_file(out_) == bytes) << c.name;
        EXPECT_EQ(result.input_read, c.offset + c.read) << c.name;
    }
}

TEST_F(EndToEnd, UnopenableOutputReadsNoInput) {
    const fs::path missing = directory_ / "missing" / "out.bin";
    for (const fs::path& path : {missing, directory_}) {
        const Result result = run_quorbel({argument(path)}, from_file("10 DATA 1\n"));
        EXPECT_EQ(result.status, 4) << path;
        EXPECT_TRUE(is_failure_message(result.errors, "quorbel: " + argument(path),
                                       path == missing ? expected_failures().missing_folder
                                                       : expected_failures().folder_written));
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.input_read, 0);
    }
    EXPECT_FALSE(fs::exists(missing));
}

// An empty file name, as `quorbel ''` gives it, names no file, and every program says so in
// those words rather than show the name as nothing.
TEST_F(EndToEnd, EmptyFileNameIsSaidToBe) {
    const Result converted = run_quorbel({""}, from_file("10 DATA 1\n"));
    EXPECT_EQ(converted.status, 4);
    EXPECT_EQ(converted.errors, "quorbel: the file name is empty\n");
    EXPECT_EQ(converted.input_read, 0);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{""}, {"--fix", ""}, {"-i", ""}}) {
        const Result checked = testing::run_check(arguments);
        EXPECT_EQ(checked.status, 4) << arguments.size();
        EXPECT_EQ(testing::lines_starting(checked.errors, "").front(),
                  "quorbel-check: the file name is empty");
    }
    const Result listed = testing::run_list({""});
    EXPECT_EQ(listed.status, 4);
    EXPECT_EQ(listed.errors, "quorbel-list: the file name is empty\n");
}

// Writing to the file that standard input reads would empty the listing before it is read, so it
// is refused however it is named, and left as it was; another file of the same bytes is not.
TEST_F(EndToEnd, OutputFileThatIsStandardInputIsRefused) {
    const std::string text = "10 DATA 1,2\n20 DATA 3\n";
    const fs::path listing_path = directory_ / "listing.lst";
    write_file(listing_path, text);
    const fs::path hard_link = directory_ / "hard-link.lst";
    fs::create_hard_link(listing_path, hard_link);
    const auto modified = fs::last_write_time(listing_path);

    for (const fs::path& output : {listing_path, hard_link}) {
        const Result result = run_quorbel({argument(output)}, from_path(argument(listing_path)));
        EXPECT_EQ(result.status, 4) << output;
        EXPECT_EQ(result.errors,
                  "quorbel: " + argument(output) + ": output file is standard input\n");
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.input_read, 0) << output;
        EXPECT_EQ(read_file(listing_path), text) << output;
        EXPECT_EQ(fs::last_write_time(listing_path), modified) << output;
    }

    const fs::path copy = directory_ / "copy.lst";
    write_file(copy, text);
    const Result result = run_quorbel({argument(copy)}, from_path(argument(listing_path)));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(read_file(copy), "\x01\x02\x03");
    EXPECT_EQ(read_file(listing_path), text);
}

// A closed standard input is a failed read of it; the output file, opened where standard input
// would be, must not be taken for it, and no echo or message may reach the file.
TEST_F(EndToEnd, ClosedStandardInputIsAFailedRead) {
    QUORBEL_SKIP_CLOSED_STREAMS_UNDER_NODE();
    write_file(out_, "old contents that must go");
    for (const StandardOutput& standard_output : {StandardOutput{}, {StandardOutput::closed}}) {
        const Result result = convert(closed_input(), standard_output);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, 4);
        EXPECT_TRUE(is_failure_message(result.errors, "quorbel: standard input",
                                       expected_failures().closed_stream));
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(read_file(out_), "");
    }
}

TEST_F(EndToEnd, DirectoryAsStandardInputFailsTheRun) {
    const Result result = convert(from_directory());
    EXPECT_EQ(result.status, 4);
    EXPECT_TRUE(is_failure_message(result.errors, "quorbel: standard input",
                                   expected_failures().folder_read));
    EXPECT_TRUE(fs::exists(out_));
    EXPECT_EQ(read_file(out_), "");
}

}  // namespace
}  // namespace quorbel
