// The end-to-end cases of POSIX alone: a pseudo-terminal, the full device, permissions and the
// umask, a symbolic link, pipes and FIFOs named by a path, character devices, and the SIGPIPE of
// a broken pipe.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system.h"
#include "tests/end_to_end.h"

namespace quorbel {
namespace {

namespace fs = std::filesystem;
using platform::SystemError;
using testing::from_file;
using testing::from_path;
using testing::from_pipe;
using testing::from_terminal;
using testing::is_failure_message;
using testing::lines_containing;
using testing::lines_starting;
using testing::read_file;
using testing::Result;
using testing::run_check;
using testing::run_quorbel;
using testing::StandardOutput;

TEST_F(EndToEnd, CreatesTheFileWithDefaultPermissions) {
    const mode_t old_mask = ::umask(022);
    convert(from_file(""));
    ::umask(old_mask);
    EXPECT_EQ(fs::status(out_).permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                  fs::perms::group_read | fs::perms::others_read);
}

// A broken pipe ends the echo with SIGPIPE, once the output file is complete; under Node, which
// ignores SIGPIPE, the echo's write fails unreported and the run ends with its status.
TEST_F(EndToEnd, EchoIntoABrokenPipe) {
    const Result broken =
        convert(from_file("10 DATA 1,2\n20 DATA 3\n15 DATA 4\n"), {StandardOutput::broken_pipe});
    if (testing::node_programs) {
        EXPECT_EQ(broken.status, 2);
        EXPECT_EQ(broken.signal, 0);
    } else {
        EXPECT_EQ(broken.signal, SIGPIPE);
    }
    EXPECT_EQ(read_file(out_), "\x01\x02\x03");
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

// Typed lines, each ended as the Enter key ends it: a LF on a terminal, a CR on a Windows console
// (Wine's, over this pseudo-terminal), which delivers the line with CR LF. A rejected line stops
// the run; a terminal still holds what was typed after it, while a console has read everything
// typed into its own buffer.
TEST_F(EndToEnd, TerminalTypedLines) {
    const std::string enter = testing::other_systems_programs ? "\r" : "\n";
    const Result result = convert(from_terminal("10 DATA 1" + enter + "20 DATA 2, 3" + enter +
                                                "15 DATA 4" + enter + "30 DATA 5" + enter));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "15 DATA 4\r\n\r\n");
    EXPECT_EQ(read_file(out_), "\x01\x02\x03");
    if (!testing::other_systems_programs) {
        EXPECT_EQ(result.unread, "30 DATA 5\n");
    }
}

TEST_F(EndToEnd, FullDeviceFailsTheRun) {
    const Result small = run_quorbel({"/dev/full"}, from_file("10 DATA 1\n"));
    EXPECT_EQ(small.status, 4);
    EXPECT_TRUE(is_failure_message(small.errors, "quorbel: /dev/full", SystemError(ENOSPC)));
    EXPECT_EQ(small.output, "");

    // Past the first full buffer the run stops at once, long before the end of the input.
    std::string large;
    for (int number = 1; number <= 20000; ++number) {
        large += std::to_string(number) + " DATA 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n";
    }
    const Result stopped = run_quorbel({"/dev/full"}, from_file(large));
    EXPECT_EQ(stopped.status, 4);
    EXPECT_TRUE(is_failure_message(stopped.errors, "quorbel: /dev/full", SystemError(ENOSPC)));
    EXPECT_LT(stopped.input_read, static_cast<long>(large.size()) / 2);
}

// A file whose offset stands just below 2 GiB is read on past it, as far as a run stops; the
// bytes before the offset are a hole.
TEST_F(EndToEnd, AFileIsReadOnPast2GiB) {
    std::string lines;
    std::string bytes;
    for (int number = 1; lines.size() < 900000; ++number) {
        lines += std::to_string(number) + " DATA 1,2,3\n";
        bytes += "\x01\x02\x03";
    }
    const long long offset = (1LL << 31) - 600000;
    const std::string rejected = "5 DATA 9\n";
    const Result result = convert(from_file(lines + rejected + std::string(2000, '\n'), offset));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "5 DATA 9\r\n\r\n");
    EXPECT_TRUE(read_file(out_) == bytes);
    EXPECT_EQ(result.input_read,
              offset + static_cast<long>((lines.size() + rejected.size() + 511) / 512 * 512));
}

// A symbolic link to the file that standard input reads is that file.
TEST_F(EndToEnd, OutputThroughASymbolicLinkToStandardInputIsRefused) {
    const std::string text = "10 DATA 1,2\n20 DATA 3\n";
    const fs::path listing_path = directory_ / "listing.lst";
    testing::write_file(listing_path, text);
    const fs::path symbolic_link = directory_ / "symbolic-link.lst";
    fs::create_symlink(listing_path, symbolic_link);
    const auto modified = fs::last_write_time(listing_path);
    const Result result = run_quorbel({symbolic_link.string()}, from_path(listing_path.string()));
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(result.errors,
              "quorbel: " + symbolic_link.string() + ": output file is standard input\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.input_read, 0);
    EXPECT_EQ(read_file(listing_path), text);
    EXPECT_EQ(fs::last_write_time(listing_path), modified);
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

// Typed lines are checked as quorbel reads them from a terminal, and nothing is read after the
// end-of-file character.
TEST_F(EndToEndCheck, TerminalInput) {
    const Result result = run_check({}, from_terminal("10 DATA 092\n\x04"
                                                      "20 DATA 8\n"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(lines_starting(result.output, "<stdin>:1:9: warning: `092`").size(), 1U);
    EXPECT_EQ(result.unread, "20 DATA 8\n");
}

// Every write to standard output is checked on every path, options included, also against a full
// device; a run that writes nothing to it loses nothing.
TEST_F(EndToEndCheck, FullStandardOutputIsReported) {
    const fs::path clean = listing("clean.lst", "10 DATA 1\n");
    const fs::path warned = listing("warned.lst", "10 DATA 092\n");
    const SystemError full(ENOSPC);
    expect_output_failures({{{"--help"}, 4, full},
                            {{"--version"}, 4, full},
                            {{warned.string()}, 4, full},
                            {{clean.string()}, 0, {}},
                            {{"--fix", warned.string()}, 4, full}},
                           StandardOutput::full, "a full device");
}

// A listing that one write takes fails at that write as a long one fails at its first.
TEST_F(EndToEndList, FullStandardOutputIsReported) {
    struct OutputCase {
        std::vector<std::string> arguments;
        std::string bytes;
    };
    const OutputCase cases[] = {
        {{"--help"}, ""}, {{"--version"}, ""},  {{}, std::string(200000, 'x')},
        {{}, "x"},        {{"--end-byte"}, ""},
    };
    for (const OutputCase& c : cases) {
        const Result result =
            testing::run_list(c.arguments, from_file(c.bytes), {StandardOutput::full}, 5);
        const std::string shown = std::to_string(c.arguments.size()) + " arguments, " +
                                  std::to_string(c.bytes.size()) + " bytes";
        EXPECT_EQ(result.status, 4) << shown;
        EXPECT_TRUE(
            is_failure_message(result.errors, "quorbel-list: standard output", SystemError(ENOSPC)))
            << shown;
    }
}

// A file name reaches the terminal only as text: no control byte of it is written raw, and a
// backslash, in a name as in the listing, shows otherwise than an escaped byte.
TEST_F(EndToEndCheck, ShowsNamesAndBytesUnambiguously) {
    const fs::path escape = listing("a\x1b[2Jb\nc.lst", "10 DATA 092\n");
    const fs::path typed = listing("a\\x1b[2Jb\\x0ac.lst", "10 DATA 092\n");
    const Result result = run_check({escape.string(), typed.string()});
    EXPECT_EQ(result.status, 1);
    const std::string shown_directory = directory_.string() + "/";
    EXPECT_EQ(lines_starting(result.output, shown_directory + "a\\x1b[2Jb\\x0ac.lst:1:9: ").size(),
              1U)
        << result.output;
    EXPECT_EQ(
        lines_starting(result.output, shown_directory + "a\\\\x1b[2Jb\\\\x0ac.lst:1:9: ").size(),
        1U)
        << result.output;
    for (const std::string& text : {result.output, result.errors}) {
        EXPECT_EQ(
            std::count_if(text.begin(), text.end(),
                          [](char byte) { return (byte < 0x20 && byte != '\n') || byte == 0x7f; }),
            0);
    }

    // A name that cannot be opened is shown the same way in its message.
    const Result missing = run_check({"no\x1b[2Jsuch\\file"});
    EXPECT_EQ(missing.status, 4);
    EXPECT_EQ(lines_starting(missing.errors, "quorbel-check: no\\x1b[2Jsuch\\\\file: ").size(), 1U)
        << missing.errors;

    // In the listing's own text, a typed \x1b and an ESC byte show apart too.
    const Result bytes = run_check({}, from_file("10 DATA 1,\\x1b\n20 DATA 1,\x1b\n"));
    EXPECT_EQ(lines_containing(bytes.output, "`\\\\x1b`").size(), 1U) << bytes.output;
    EXPECT_EQ(lines_containing(bytes.output, "`\\x1b`").size(), 1U) << bytes.output;
}

// A repaired file keeps its permissions whatever the umask, and its owner and group where the
// program may give them; a symbolic link stays a link, to the file that is repaired beside its
// target.
TEST_F(EndToEndCheck, InPlaceKeepsPermissionsOwnersAndLinks) {
    if (testing::other_systems_programs) {
        GTEST_SKIP() << "POSIX permissions, owners and links";
    }
    const mode_t old_mask = ::umask(077);
    for (const fs::perms mode :
         {fs::perms{0600}, fs::perms{0640}, fs::perms{0444}, fs::perms{0751}}) {
        const fs::path path = listing("padded.lst", "10 DATA 092\n");
        fs::permissions(path, mode);
        const bool root = ::geteuid() == 0;
        if (root) {
            ASSERT_EQ(::chown(path.c_str(), 1, 2), 0);
        }
        const Result result = run_check({"-i", path.string()});
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(read_file(path), "10 DATA 92\n");
        EXPECT_EQ(fs::status(path).permissions(), mode);
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        if (root) {
            EXPECT_EQ(status.st_uid, 1U);
            EXPECT_EQ(status.st_gid, 2U);
        }
        fs::remove(path);
    }
    ::umask(old_mask);

    const fs::path target = listing("target.lst", "10 DATA &H1F\n");
    const fs::path link = directory_ / "link.lst";
    fs::create_symlink("target.lst", link);
    const fs::path folder_link = directory_ / "folder";
    fs::create_directory_symlink(directory_, folder_link);
    for (const fs::path& path : {link, folder_link / "link.lst"}) {
        EXPECT_EQ(run_check({"-i", path.string()}).status, 0);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), "target.lst");
        EXPECT_EQ(read_file(target), "10 DATA 0x1F\n");
        EXPECT_EQ(testing::names_in(directory_),
                  (std::vector<std::string>{"folder", "link.lst", "target.lst"}));
        testing::write_file(target, "10 DATA &H1F\n");
    }
}

// Where no new file can be made beside the listing, or it cannot be written whole, the listing
// stays as it was, byte for byte, and nothing else is left in its folder: a name so long that the
// new file's, which adds to it, is too long for the system; a folder that the user may not write,
// for anyone but root, who may write any; a limit on the size of the files the program writes,
// which the repaired listing passes; and a device, which no file can take the place of.
TEST_F(EndToEndCheck, InPlaceFailureLeavesTheListingAsItWas) {
    if (testing::other_systems_programs) {
        GTEST_SKIP() << "POSIX names, permissions and devices";
    }
    const std::string padded = "10 DATA 092, &H55\n";
    const fs::path long_name = listing(std::string(246, 'l') + ".lst", padded);
    Result result = run_check({"-i", long_name.string()});
    EXPECT_EQ(result.status, 4);
    EXPECT_TRUE(is_failure_message(lines_starting(result.errors, "").front() + "\n",
                                   "quorbel-check: " + long_name.string(),
                                   SystemError(ENAMETOOLONG)))
        << result.errors;
    EXPECT_EQ(read_file(long_name), padded);
    EXPECT_EQ(testing::names_in(directory_), std::vector<std::string>{long_name.filename()});
    fs::remove(long_name);

    if (::geteuid() != 0) {
        const fs::path path = listing("padded.lst", padded);
        fs::permissions(directory_, fs::perms{0555});
        result = run_check({"-i", path.string()});
        fs::permissions(directory_, fs::perms{0755});
        EXPECT_EQ(result.status, 4);
        EXPECT_TRUE(is_failure_message(lines_starting(result.errors, "").front() + "\n",
                                       "quorbel-check: " + path.string(), SystemError(EACCES)))
            << result.errors;
        EXPECT_EQ(read_file(path), padded);
        EXPECT_EQ(testing::names_in(directory_), std::vector<std::string>{"padded.lst"});
    }

    // The program inherits the limit, and SIGXFSZ ignored, so that a write past it fails.
    std::string lines;
    for (int number = 10; number <= 300; number += 10) {
        lines += std::to_string(number) + " DATA &H55,&H8B\n";
    }
    const fs::path large = listing("large.lst", lines);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{256, limit.rlim_max};
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    result = run_check({"-i", large.string()});
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    (void)std::signal(SIGXFSZ, handler);
    EXPECT_EQ(result.status, 4);
    EXPECT_TRUE(is_failure_message(lines_starting(result.errors, "").front() + "\n",
                                   "quorbel-check: " + large.string(), SystemError(EFBIG)))
        << result.errors;
    EXPECT_EQ(read_file(large), lines);
    EXPECT_EQ(testing::names_in(directory_), std::vector<std::string>{"large.lst"});

    result = run_check({"-i", "/dev/null"});
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(lines_starting(result.errors, "quorbel-check: /dev/null: "),
              std::vector<std::string>{"quorbel-check: /dev/null: not a regular file"});
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace quorbel
