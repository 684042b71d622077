/*
 * Starts a built program in a forked child with the standard streams a test asks for, waits for it
 * and gathers what it did into a Result. The thin wrappers pick a binary, and run_program does the
 * work for them. Input, argument list and scratch files are made ready before the fork, since the
 * child does little more than move descriptors into place and exec. Parent and child then share
 * open files, offsets included, which is how the parent can tell afterwards how far the input was
 * read and can collect the output.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "tests/process_runner.h"

namespace quorbel::testing {
namespace {

// Reads a scratch file from its start and closes it, so each file can be passed only once. The
// rewind is needed because the child's writes moved the offset that both processes share.
std::string slurp(std::FILE* file) {
    std::string bytes;
    std::rewind(file);
    char block[4096];
    for (std::size_t count; (count = std::fread(block, 1, sizeof block, file)) > 0;) {
        bytes.append(block, count);
    }
    EXPECT_EQ(std::fclose(file), 0);
    return bytes;
}

// Loops because a write may take only part of the bytes. A failed assertion leaves this function
// alone; the caller carries on with the failure recorded.
void write_all(int descriptor, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        ASSERT_GT(count, 0);
        done += static_cast<std::size_t>(count);
    }
}

// Writes the bytes until they are all written or the reader has gone.
void feed(int descriptor, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (count <= 0) {
            return;
        }
        done += static_cast<std::size_t>(count);
    }
}

constexpr int default_pipe_max_size = 1 << 20;

// A terminal in canonical mode, so that each read returns one typed line, but with no echo, no
// signal keys, no CR to LF mapping and no literal-next key: the typed bytes arrive as typed.
void make_raw_canonical(int terminal) {
    termios settings{};
    ASSERT_EQ(tcgetattr(terminal, &settings), 0);
    settings.c_lflag |= ICANON;
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ISIG | IEXTEN);
    settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    // Canonical mode still acts on this byte: a typed 0x04 ends the current read, and at the start
    // of a line that read returns 0, which a program takes as the end of its input.
    settings.c_cc[VEOF] = 0x04;
    ASSERT_EQ(tcsetattr(terminal, TCSANOW, &settings), 0);
}

}  // namespace

// The values are matched to the fields of ExpectedFailures by position, so a change of order there
// must be made here too.
const ExpectedFailures& expected_failures() {
    // Opening a folder to read it succeeds; reading it fails.
    static const ExpectedFailures failures = {
        platform::SystemError(ENOENT), platform::SystemError(ENOENT), platform::SystemError(EISDIR),
        platform::SystemError(EISDIR), platform::SystemError(EISDIR), platform::SystemError(EBADF),
    };
    return failures;
}

Result run_quorbel(const std::vector<std::string>& arguments, const Input& input,
                   const StandardOutput& standard_output, int time_limit) {
    return run_program(QUORBEL_BINARY, arguments, input, standard_output, time_limit);
}

Result run_check(const std::vector<std::string>& arguments, const Input& input,
                 const StandardOutput& standard_output, int time_limit) {
    return run_program(QUORBEL_CHECK_BINARY, arguments, input, standard_output, time_limit);
}

Result run_list(const std::vector<std::string>& arguments, const Input& input,
                const StandardOutput& standard_output, int time_limit) {
    return run_program(QUORBEL_LIST_BINARY, arguments, input, standard_output, time_limit);
}

// Checks use EXPECT because the fatal ASSERT forms cannot stand in a function that returns a
// value; after a failed check the run goes on.
Result run_program(const std::string& binary, const std::vector<std::string>& arguments,
                   const Input& input, const StandardOutput& standard_output, int time_limit) {
    Result result;
    std::FILE* const output = std::tmpfile();
    std::FILE* const errors = std::tmpfile();
    EXPECT_TRUE(output != nullptr && errors != nullptr);

    int child_input = -1;
    int terminal = -1;  // the pseudo-terminal's master side
    pid_t writer = -1;  // the process that feeds a pipe, when one is needed
    bool filled_pipe = false;
    switch (input.kind) {
        case Input::file: {
            std::FILE* const file = std::tmpfile();
            // Seeking past the end of the empty file leaves a hole: offset 5 with the bytes "abc"
            // makes a file of 8 bytes, the first 5 of them zero.
            EXPECT_EQ(::fseeko(file, static_cast<off_t>(input.offset), SEEK_SET), 0);
            EXPECT_EQ(std::fwrite(input.bytes.data(), 1, input.bytes.size(), file),
                      input.bytes.size());
            EXPECT_EQ(std::fflush(file), 0);
            // The duplicate keeps the nameless file alive after fclose. The flush has to come
            // first, so that the bytes are in the file before the offset is set below.
            child_input = ::dup(fileno(file));
            EXPECT_EQ(std::fclose(file), 0);
            EXPECT_EQ(::lseek(child_input, static_cast<off_t>(input.offset), SEEK_SET),
                      static_cast<off_t>(input.offset));
            break;
        }
        case Input::pipe: {
            int ends[2];
            EXPECT_EQ(::pipe(ends), 0);
            // An input that fits in the pipe is written before the program starts, so that its
            // reads find the pipe full. A larger one asks for a larger pipe, up to the system's
            // default limit (pipe-max-size, which may be set lower); past that, a writer process
            // feeds the pipe while the program reads it.
            const auto size = static_cast<int>(input.bytes.size());
            // F_SETPIPE_SZ returns the capacity really set, which may be rounded up, or -1 on
            // failure, which is below any size and so leads to the writer process. The fit matters
            // because nothing reads yet: a write beyond the capacity would block for good.
            if (size <= ::fcntl(ends[1], F_GETPIPE_SZ) ||
                (size <= default_pipe_max_size && ::fcntl(ends[1], F_SETPIPE_SZ, size) >= size)) {
                write_all(ends[1], input.bytes);
                filled_pipe = true;
            } else {
                writer = ::fork();
                if (writer == 0) {
                    ::close(ends[0]);
                    feed(ends[1], input.bytes);
                    // Ends the forked copy at once, so that it neither returns into the tests nor
                    // flushes stdio buffers copied from the parent.
                    std::_Exit(0);
                }
                EXPECT_GT(writer, 0);
            }
            ::close(ends[1]);
            // The write end had to be closed before the program is forked: a copy left open would
            // keep its reads waiting where they should report the end of input.
            child_input = ends[0];
            break;
        }
        case Input::path:
            child_input = ::open(input.bytes.c_str(), O_RDONLY);
            break;
        case Input::directory:
            child_input = ::open(std::filesystem::temp_directory_path().c_str(), O_RDONLY);
            break;
        case Input::terminal:
        case Input::new_terminal:
            EXPECT_EQ(::openpty(&terminal, &child_input, nullptr, nullptr, nullptr), 0);
            if (input.kind == Input::terminal) {
                // Set before the text is written, because echo, signal keys and CR mapping are
                // applied as the bytes arrive, not when they are read.
                make_raw_canonical(child_input);
            }
            write_all(terminal, input.bytes);
            break;
        case Input::closed:
            break;
    }
    EXPECT_TRUE(child_input >= 0 || input.kind == Input::closed);

    int output_pipe[2] = {-1, -1};
    if (standard_output.kind == StandardOutput::broken_pipe) {
        EXPECT_EQ(::pipe(output_pipe), 0);
        ::close(output_pipe[0]);
    }

    // The program's own name, or a launcher such as valgrind, its options and the program.
#ifdef QUORBEL_LAUNCHER
    std::vector<std::string> words;
    // A launcher of "valgrind -q" gives the words valgrind, -q, the binary's path and then the
    // arguments.
    std::istringstream launcher(QUORBEL_LAUNCHER);
    for (std::string word; launcher >> word;) {
        words.push_back(word);
    }
    // A copy, since the push_back below may move the words.
    const std::string program = words.front();
    words.push_back(binary);
#else
    const std::string& program = binary;
    std::vector<std::string> words = {std::filesystem::path(binary).filename().string()};
#endif
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of words, which must not change from here until the
    // exec.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        if (input.kind == Input::closed) {
            ::close(STDIN_FILENO);
        } else {
            ::dup2(child_input, STDIN_FILENO);
        }
        switch (standard_output.kind) {
            case StandardOutput::file:
                ::dup2(fileno(output), STDOUT_FILENO);
                break;
            case StandardOutput::closed:
                ::close(STDOUT_FILENO);
                break;
            case StandardOutput::broken_pipe:
                ::dup2(output_pipe[1], STDOUT_FILENO);
                break;
            case StandardOutput::full:
                ::dup2(::open("/dev/full", O_WRONLY), STDOUT_FILENO);
                break;
            // Neither this open nor the next one creates a file, so the path must exist before the
            // run.
            case StandardOutput::appended:
                ::dup2(::open(standard_output.path.c_str(), O_WRONLY | O_APPEND), STDOUT_FILENO);
                break;
            case StandardOutput::truncated:
                ::dup2(::open(standard_output.path.c_str(), O_WRONLY | O_TRUNC), STDOUT_FILENO);
                break;
        }
        ::dup2(fileno(errors), STDERR_FILENO);
        ::execvp(program.c_str(), argv.data());
        // Reached only when execvp failed; the test then sees status 127, as a shell reports a
        // command it cannot find.
        std::_Exit(127);
    }
    EXPECT_GT(child, 0);
    if (output_pipe[1] >= 0) {
        ::close(output_pipe[1]);
    }

    int wait_status = 0;
    if (time_limit > 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(time_limit);
        // With WNOHANG, waitpid returns 0 while the child still runs. The second waitpid, after
        // the kill, reaps it and fills wait_status, so a killed run reports SIGKILL as its signal
        // and keeps status -1.
        while (::waitpid(child, &wait_status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                result.timed_out = true;
                EXPECT_EQ(::waitpid(child, &wait_status, 0), child);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } else {
        EXPECT_EQ(::waitpid(child, &wait_status, 0), child);
    }
    if (WIFEXITED(wait_status)) {
        result.status = WEXITSTATUS(wait_status);
    } else if (WIFSIGNALED(wait_status)) {
        result.signal = WTERMSIG(wait_status);
    }

    if (writer > 0) {
        // Ended by SIGPIPE when the program stopped reading early; either way it is done.
        EXPECT_EQ(::waitpid(writer, nullptr, 0), writer);
    }
    if (input.kind == Input::file || input.kind == Input::path) {
        // Counted from the start of the file, so it includes input.offset.
        result.input_read = ::lseek(child_input, 0, SEEK_CUR);
    }
    if (terminal >= 0 || filled_pipe) {
        // What the program left unread is still in the terminal's input queue or the pipe.
        ::fcntl(child_input, F_SETFL, O_NONBLOCK);
        char block[4096];
        // An empty terminal would make this read wait, as its master side is still open;
        // non-blocking, it fails and ends the loop. The master is closed only afterwards, because
        // that hangs up the terminal and its queue would be lost.
        for (ssize_t count; (count = ::read(child_input, block, sizeof block)) > 0;) {
            result.unread.append(block, static_cast<std::size_t>(count));
        }
        if (terminal >= 0) {
            ::close(terminal);
        }
    }
    if (child_input >= 0) {
        ::close(child_input);
    }

    result.output = slurp(output);
    result.errors = slurp(errors);
    return result;
}

}  // namespace quorbel::testing
