#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/system.h"
#include "tests/process_runner.h"
#include "tests/scratch_files.h"

namespace quorbel {
namespace {

namespace fs = std::filesystem;
using testing::closed_input;
using testing::from_directory;
using testing::from_file;
using testing::from_path;
using testing::from_pipe;
using testing::from_terminal;
using testing::Input;
using testing::read_file;
using testing::Result;
using testing::run_quorbel;
using testing::StandardOutput;
using testing::write_file;

const std::string usage_line = "usage: quorbel outfile < infile\r\n";

std::string message(const std::string& name, int error) {
    return "quorbel: " + name + ": " + platform::SystemError(error).text() + "\n";
}

class EndToEnd : public testing::ScratchDirectoryTest {
  protected:
    void SetUp() override {
        ScratchDirectoryTest::SetUp();
        out_ = directory_ / "out.bin";
    }

    Result convert(const Input& input, StandardOutput standard_output = {}) {
        return run_quorbel({out_.string()}, input, standard_output);
    }

    fs::path out_;
};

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
    const Result result = convert(from_file(read_file(examples / "sample.lst")));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(out_), read_file(examples / "sample.bin"));
}

TEST_F(EndToEnd, CreatesTheFileWithDefaultPermissions) {
    const mode_t old_mask = ::umask(022);
    convert(from_file(""));
    ::umask(old_mask);
    EXPECT_EQ(fs::status(out_).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);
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
         {std::vector<std::string>{}, std::vector<std::string>{out_.string(), second.string()}}) {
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

// The output file is complete before the echo meets a closed or broken standard output.
TEST_F(EndToEnd, EchoFailureCostsNoOutputBytes) {
    const std::string input = "10 DATA 1,2\n20 DATA 3\n15 DATA 4\n";
    const Result closed = convert(from_file(input), {StandardOutput::closed});
    EXPECT_EQ(closed.status, 2);
    EXPECT_EQ(read_file(out_), "\x01\x02\x03");

    fs::remove(out_);
    const Result broken = convert(from_file(input), {StandardOutput::broken_pipe});
    EXPECT_EQ(broken.signal, SIGPIPE);
    EXPECT_EQ(read_file(out_), "\x01\x02\x03");
}

TEST_F(EndToEnd, EndOfInputByteEndsAFile) {
    for (const std::string input :
         {"10 DATA 1\n20 DATA 2\n\x1a\n30 DATA 3\n", "10 DATA 1\n20 DATA 2\x1a\n30 DATA 3\n"}) {
        EXPECT_EQ(convert(from_file(input)).status, 0);
        EXPECT_EQ(read_file(out_), "\x01\x02");
    }
}

// A terminal gives one typed line per read; a 0x1A drops the rest of its read, and ends the
// input only when typed first on a line.
TEST_F(EndToEnd, TerminalInput) {
    Result result = convert(from_terminal("20 DATA 2\x1a\n30 DATA 3\n\x1a\n40 DATA 4\n"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(out_), "\xe6");
    EXPECT_EQ(result.unread, "40 DATA 4\n");

    // A long typed line is read 512 bytes at a time, so a 0x1A drops only the rest of its read.
    const std::string long_line = "10 DATA 1\x1a" + std::string(502, '9') + ",2\n";
    result = convert(from_terminal(long_line + "\x04"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(out_), "\x01\x02");
    EXPECT_EQ(convert(from_file(long_line)).status, 0);
    EXPECT_EQ(read_file(out_), "\x01");

    // End of file typed at the start of a line ends the input.
    result =
        convert(from_terminal("10 DATA 7\n\x04"
                              "20 DATA 8\n"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(out_), "\x07");
    EXPECT_EQ(result.unread, "20 DATA 8\n");

    // On a terminal as the system sets one up, Control-V types the next key as it is: Control-V,
    // Control-Z and Enter end the input, and Control-D at the start of a line does too.
    result = convert(testing::from_new_terminal("10 DATA 1,2\n\x16\x1a\n20 DATA 3\n"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(out_), "\x01\x02");
    EXPECT_EQ(result.unread, "20 DATA 3\n");
    result = convert(testing::from_new_terminal("10 DATA 4\n\x04"));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(out_), "\x04");

    // A rejected line ends the run before the next typed line is read.
    result = convert(from_terminal("10 DATA 1\n5 DATA 2\n20 DATA 3\n"));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "5 DATA 2\r\n\r\n");
    EXPECT_EQ(result.unread, "20 DATA 3\n");
}

TEST_F(EndToEnd, FullDeviceFailsTheRun) {
    const Result small = run_quorbel({"/dev/full"}, from_file("10 DATA 1\n"));
    EXPECT_EQ(small.status, 4);
    EXPECT_EQ(small.errors, message("/dev/full", ENOSPC));
    EXPECT_EQ(small.output, "");

    // Past the first full buffer the run stops at once, long before the end of the input.
    std::string large;
    for (int number = 1; number <= 20000; ++number) {
        large += std::to_string(number) + " DATA 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n";
    }
    const Result stopped = run_quorbel({"/dev/full"}, from_file(large));
    EXPECT_EQ(stopped.status, 4);
    EXPECT_EQ(stopped.errors, message("/dev/full", ENOSPC));
    EXPECT_LT(stopped.input_read, static_cast<long>(large.size()) / 2);
}

TEST_F(EndToEnd, UnopenableOutputReadsNoInput) {
    const fs::path missing = directory_ / "missing" / "out.bin";
    for (const fs::path& path : {missing, directory_}) {
        const Result result = run_quorbel({path.string()}, from_file("10 DATA 1\n"));
        EXPECT_EQ(result.status, 4) << path;
        EXPECT_EQ(result.errors, message(path.string(), path == missing ? ENOENT : EISDIR));
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.input_read, 0);
    }
    EXPECT_FALSE(fs::exists(missing));
}

// Writing to the file that standard input reads would empty the listing before it is read, so it
// is refused however it is named, and left as it was; another file of the same bytes is not.
TEST_F(EndToEnd, OutputFileThatIsStandardInputIsRefused) {
    const std::string text = "10 DATA 1,2\n20 DATA 3\n";
    const fs::path listing_path = directory_ / "listing.lst";
    write_file(listing_path, text);
    const fs::path hard_link = directory_ / "hard-link.lst";
    fs::create_hard_link(listing_path, hard_link);
    const fs::path symbolic_link = directory_ / "symbolic-link.lst";
    fs::create_symlink(listing_path, symbolic_link);
    const auto modified = fs::last_write_time(listing_path);

    for (const fs::path& output : {listing_path, hard_link, symbolic_link}) {
        const Result result = run_quorbel({output.string()}, from_path(listing_path.string()));
        EXPECT_EQ(result.status, 4) << output;
        EXPECT_EQ(result.errors,
                  "quorbel: " + output.string() + ": output file is standard input\n");
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.input_read, 0) << output;
        EXPECT_EQ(read_file(listing_path), text) << output;
        EXPECT_EQ(fs::last_write_time(listing_path), modified) << output;
    }

    const fs::path copy = directory_ / "copy.lst";
    write_file(copy, text);
    const Result result = run_quorbel({copy.string()}, from_path(listing_path.string()));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(read_file(copy), "\x01\x02\x03");
    EXPECT_EQ(read_file(listing_path), text);
}

// A pipe or a FIFO that standard input reads, named as the output, would take the program's own
// output back as input and wait for it forever. It is refused as a file is: nothing is written
// into it, and its bytes stay for whoever reads it.
TEST_F(EndToEnd, OutputIntoTheInputPipeIsRefused) {
    const std::string text = "10 DATA 1\n";
    for (const std::string name : {"/dev/stdin", "/proc/self/fd/0", "/dev/fd/0"}) {
        const Result result = run_quorbel({name}, from_pipe(text), {}, 5);
        EXPECT_FALSE(result.timed_out) << name;
        EXPECT_EQ(result.status, 4) << name;
        EXPECT_EQ(result.errors, "quorbel: " + name + ": output file is standard input\n");
        EXPECT_EQ(result.output, "") << name;
        EXPECT_EQ(result.unread, text) << name;
    }

    // A FIFO held open for reading and writing here, so that opening it never waits.
    const fs::path fifo = directory_ / "listing.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int held = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::write(held, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    const Result result = run_quorbel({fifo.string()}, from_path(fifo.string()), {}, 5);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(result.errors, "quorbel: " + fifo.string() + ": output file is standard input\n");
    char left[64];
    EXPECT_EQ(::read(held, left, sizeof left), static_cast<ssize_t>(text.size()));
    EXPECT_EQ(std::string(left, text.size()), text);
    ::close(held);
}

// A character device is never refused: what is written to it does not come back as its input.
TEST_F(EndToEnd, WritesToADevice) {
    for (const std::string name : {"/dev/null", "/dev/stdin"}) {
        const Result result = run_quorbel({name}, from_path("/dev/null"), {}, 5);
        EXPECT_EQ(result.status, 0) << name;
        EXPECT_EQ(result.errors, "") << name;
    }
}

// A closed standard input is a failed read of it; the output file, opened where standard input
// would be, must not be taken for it, and no echo or message may reach the file.
TEST_F(EndToEnd, ClosedStandardInputIsAFailedRead) {
    write_file(out_, "old contents that must go");
    for (const StandardOutput standard_output : {StandardOutput{}, {StandardOutput::closed}}) {
        const Result result = convert(closed_input(), standard_output);
        EXPECT_FALSE(result.timed_out);
        EXPECT_EQ(result.status, 4);
        EXPECT_EQ(result.errors, message("standard input", EBADF));
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(read_file(out_), "");
    }
}

TEST_F(EndToEnd, DirectoryAsStandardInputFailsTheRun) {
    const Result result = convert(from_directory());
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(result.errors, message("standard input", EISDIR));
    EXPECT_TRUE(fs::exists(out_));
    EXPECT_EQ(read_file(out_), "");
}

}  // namespace
}  // namespace quorbel
