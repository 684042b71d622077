// The end-to-end cases of Windows alone: the devices NUL and CON, names beyond ASCII as the
// command line's UTF-16 gives them, a file that another program holds, and a broken pipe.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/system.h"
#include "tests/end_to_end.h"

namespace quorbel {
namespace {

namespace fs = std::filesystem;
using platform::SystemError;
using testing::argument;
using testing::expected_failures;
using testing::from_file;
using testing::from_pipe;
using testing::is_failure_message;
using testing::lines_starting;
using testing::read_file;
using testing::Result;
using testing::run_check;
using testing::run_quorbel;
using testing::StandardOutput;
using testing::write_file;

const std::string listing = "10 DATA 169,0x0F, 017\r\n20 DATA 255\r\n";

// NUL takes every byte, as /dev/null does; nothing named NUL is created.
TEST_F(EndToEnd, WritesToNul) {
    const fs::path before = fs::current_path();
    fs::current_path(directory_);
    const Result result = run_quorbel({"NUL"}, from_file(listing));
    fs::current_path(before);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(fs::is_empty(directory_));
}

// CON is the console of the program, as /dev/tty is its terminal: written to when there is one,
// and failing, as a file that cannot be opened, when there is none.
TEST_F(EndToEnd, WritesToTheConsoleWhenThereIsOne) {
    HANDLE console = ::CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool has_console = console != INVALID_HANDLE_VALUE;
    if (has_console) {
        ::CloseHandle(console);
    }
    const Result result = run_quorbel({"CON"}, from_file(listing));
    if (has_console) {
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.errors, "");
    } else {
        EXPECT_EQ(result.status, 4);
        EXPECT_EQ(lines_starting(result.errors, "quorbel: CON: ").size(), 1U) << result.errors;
    }
    EXPECT_EQ(result.output, "");
}

// The arguments come from the command line's UTF-16: a name beyond ASCII, or with a space, is
// created under that very name, and shown in UTF-8 where a message names it.
TEST_F(EndToEnd, NamesBeyondAscii) {
    for (const char8_t* name : {u8"bytes-\u00e4.bin", u8"\u00e4 \u00f6 \u20ac.bin"}) {
        const fs::path output = directory_ / fs::path(name);
        const Result result = run_quorbel({argument(output)}, from_pipe(listing));
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.errors, "");
        EXPECT_EQ(read_file(output), "\xa9\x0f\x0f\xff");
        EXPECT_EQ(fs::directory_iterator(directory_)->path().filename().u8string(), name);
        fs::remove(output);
    }

    const fs::path missing = directory_ / fs::path(u8"\u00e4") / fs::path(u8"bytes-\u00e4.bin");
    const Result result = run_quorbel({argument(missing)}, from_pipe(listing));
    EXPECT_EQ(result.status, 4);
    EXPECT_TRUE(is_failure_message(result.errors, "quorbel: " + argument(missing),
                                   expected_failures().missing_folder));
    EXPECT_NE(result.errors.find("/\xc3\xa4/bytes-\xc3\xa4.bin: "), std::string::npos);
}

TEST_F(EndToEndCheck, NamesBeyondAscii) {
    const fs::path path = directory_ / fs::path(u8"z\u00e4hler.lst");
    write_file(path, "10 DATA 092\n");
    const Result result = run_check({argument(path)});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(lines_starting(result.output, argument(path) + ":1:9: warning: `092`").size(), 1U)
        << result.output;
}

// A file that another program holds open with no sharing is not written, and the input is not
// read; the system says why.
TEST_F(EndToEnd, OutputFileHeldByAnotherProgram) {
    write_file(out_, "kept");
    HANDLE held = ::CreateFileW(out_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const Result result = convert(from_file(listing));
    ::CloseHandle(held);
    EXPECT_EQ(result.status, 4);
    EXPECT_TRUE(is_failure_message(result.errors, "quorbel: " + argument(out_),
                                   SystemError(ERROR_SHARING_VIOLATION)));
    EXPECT_EQ(result.input_read, 0);
    EXPECT_EQ(read_file(out_), "kept");
}

// A broken pipe sends no signal on Windows: the echo's write fails, which goes unreported, and
// the status is that of the rejected line, once the output file is complete.
TEST_F(EndToEnd, EchoIntoABrokenPipe) {
    const Result broken =
        convert(from_file("10 DATA 1,2\n20 DATA 3\n15 DATA 4\n"), {StandardOutput::broken_pipe});
    EXPECT_EQ(broken.status, 2);
    EXPECT_EQ(broken.errors, "");
    EXPECT_EQ(read_file(out_), "\x01\x02\x03");
}

}  // namespace
}  // namespace quorbel
