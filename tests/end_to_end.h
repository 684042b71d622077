// What the end-to-end tests of the programs share, on every system: a fixture for each program
// with a scratch folder of its own, paths as the programs are given them, the lines of a program's
// output, the names in a folder, and the expectation of a failure's message.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system.h"
#include "tests/process_runner.h"
#include "tests/scratch_files.h"

namespace quorbel::testing {

// Whether the programs under test are another system's, run here under an emulator in place of
// this build's (the Windows programs under Wine): they give their failures in that system's
// words, which this one cannot say.
#ifdef QUORBEL_OTHER_SYSTEMS_PROGRAMS
inline constexpr bool other_systems_programs = true;
#else
inline constexpr bool other_systems_programs = false;
#endif

// Whether the programs under test are the npm package's, run under Node, which cannot hold two
// things that the system's own programs do: Node puts /dev/null in place of a standard stream
// that is closed when it starts, so that none is ever closed for the program, and it ignores
// SIGPIPE, so that a write into a broken pipe fails with EPIPE instead of ending the process.
#ifdef QUORBEL_NODE_PROGRAMS
inline constexpr bool node_programs = true;
#else
inline constexpr bool node_programs = false;
#endif

// Skips a test of a closed standard stream for programs that can never be given one.
#define QUORBEL_SKIP_CLOSED_STREAMS_UNDER_NODE()                                    \
    if (::quorbel::testing::node_programs) {                                        \
        GTEST_SKIP() << "Node puts /dev/null in place of a closed standard stream"; \
    }

// A path as the tests give it to the programs: UTF-8, with the forward slashes that every system
// takes, so that a message shows it as it is.
inline std::string argument(const std::filesystem::path& path) {
    const std::u8string text = path.generic_u8string();
    return {text.begin(), text.end()};
}

// Whether `errors` is the one message "START: REASON" and a line feed, where REASON is the
// system's text for `failure`; for another system's programs, any reason on that one line.
inline ::testing::AssertionResult is_failure_message(const std::string& errors,
                                                     const std::string& start,
                                                     platform::SystemError failure) {
    const std::string expected = start + ": " + failure.text() + "\n";
    // The programs under Node give their failures in the words of their own C library, which are
    // not all this system's ("Filename too long").
    if (!other_systems_programs && !node_programs) {
        if (errors == expected) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the message is \"" << errors << "\", not \"" << expected << "\"";
    }
    const std::string form = start + ": ";
    if (errors.size() > form.size() + 1 && errors.compare(0, form.size(), form) == 0 &&
        errors.find('\n') == errors.size() - 1) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the message is \"" << errors << "\", not \"" << form << "REASON\\n\"";
}

// The lines of `text` that begin with `start`.
inline std::vector<std::string> lines_starting(const std::string& text, const std::string& start) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        if (line.rfind(start, 0) == 0) {
            lines.push_back(line);
        }
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The lines of `text` that hold `part`.
inline std::vector<std::string> lines_containing(const std::string& text, const std::string& part) {
    std::vector<std::string> lines;
    for (const std::string& line : lines_starting(text, "")) {
        if (line.find(part) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The names in a folder, sorted.
inline std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry :
         std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace quorbel::testing

namespace quorbel {

// quorbel writing to out.bin in the test's own folder.
class EndToEnd : public testing::ScratchDirectoryTest {
  protected:
    void SetUp() override {
        ScratchDirectoryTest::SetUp();
        out_ = directory_ / "out.bin";
    }

    testing::Result convert(const testing::Input& input,
                            const testing::StandardOutput& standard_output = {}) {
        return testing::run_quorbel({testing::argument(out_)}, input, standard_output);
    }

    std::filesystem::path out_;
};

// quorbel-list on files in the test's own folder.
class EndToEndList : public testing::ScratchDirectoryTest {};

// quorbel-check on listings written to the test's own folder.
class EndToEndCheck : public testing::ScratchDirectoryTest {
  protected:
    std::filesystem::path listing(const std::string& name, const std::string& bytes) {
        std::filesystem::path path = directory_ / name;
        testing::write_file(path, bytes);
        return path;
    }

    // A run whose standard output fails: its arguments, its status, and the failure that its one
    // message about standard output names, or none when it writes nothing there.
    struct OutputFailure {
        std::vector<std::string> arguments;
        int status;
        platform::SystemError reason;
    };

    // Runs each case with `output` as standard output; `shown` says what that output is.
    void expect_output_failures(const std::vector<OutputFailure>& cases,
                                testing::StandardOutput::Kind output, const std::string& shown) {
        for (const OutputFailure& c : cases) {
            const testing::Result result =
                testing::run_check(c.arguments, testing::from_file(""), {output}, 5);
            const std::string run = c.arguments[0] + " to " + shown;
            EXPECT_EQ(result.status, c.status) << run;
            const std::vector<std::string> messages =
                testing::lines_starting(result.errors, "quorbel-check: standard output: ");
            if (!c.reason) {
                EXPECT_EQ(messages.size(), 0U) << run;
            } else {
                ASSERT_EQ(messages.size(), 1U) << run;
                EXPECT_TRUE(testing::is_failure_message(messages[0] + "\n",
                                                        "quorbel-check: standard output", c.reason))
                    << run;
            }
        }
    }
};

}  // namespace quorbel
