// quorbel-check run as a user runs it, and beside quorbel on the same listings: the cases that
// hold on every system. Those of POSIX alone (a terminal, the full device, names with control
// bytes, which Windows does not allow) are in end_to_end_posix_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/end_to_end.h"

namespace quorbel {
namespace {

namespace fs = std::filesystem;
using testing::argument;
using testing::expected_failures;
using testing::from_directory;
using testing::from_file;
using testing::from_pipe;
using testing::Input;
using testing::is_failure_message;
using testing::lines_containing;
using testing::lines_starting;
using testing::names_in;
using testing::read_file;
using testing::Result;
using testing::run_check;
using testing::run_quorbel;
using testing::StandardOutput;

const std::string usage =
    "usage: quorbel-check [FILE...]\n"
    "       quorbel-check --fix | --diff [FILE]\n"
    "       quorbel-check --data-lines [FILE]\n"
    "       quorbel-check -i | --in-place FILE...\n"
    "       quorbel-check -h | --help | --version\n";

// Listings of the kinds typed in from magazines or copied from other dialects.
struct RealListing {
    const char* what;
    std::string bytes;
};

const RealListing real_listings[] = {
    {"a font typed in with zero-padded decimals",
     "5000 data 092,087,233,089,057\n5010 data 000,126,129,165,129\n"
     "5020 data 189,153,129,126,000\n"},
    {"the same font written plainly",
     "5000 data 92,87,233,89,57\n5010 data 0,126,129,165,129\n5020 data 189,153,129,126,0\n"},
    {"a machine-code loader with comments and CR LF",
     "10 REM\r\n"
     "100 DATA 169,0,141,32,208 : REM LDA #0, STA $D020\r\n"
     "110 DATA 96 ' RTS\r\n"},
    {"a loader whose REM lines carry no keyword",
     "100 DATA 169,0,141,32,208\n105 REM colours\n110 DATA 96\n"},
    {"hexadecimal from another dialect", "10 DATA &H55,&H8B,&HEC\n20 DATA $FF,$00\n"},
    {"negative numbers, a decimal point and an empty entry",
     "10 data 0,-1,12\n20 data -11.23,4\n30 data 0,,5\n"},
    {"a first line numbered 0", "0 DATA 1,2,3\n10 DATA 4\n"},
    {"a line number missing", "10 DATA 1,2\nDATA 3,4\n30 DATA 5\n"},
    {"lines out of order after a renumbering", "10 DATA 1\n20 DATA 2\n15 DATA 3\n30 DATA 4\n"},
    {"a line over 499 bytes",
     "10 DATA " + std::string(240, '7') + ',' + std::string(300, '1') + "\n20 DATA 2\n"},
    {"a CP/M file padded with 0x1A", "10 DATA 1,2,3\r\n20 DATA 4\r\n\x1a\x1a\x1a\x1a\x1a\x1a"},
    {"text after the end marker",
     "10 DATA 1,2,3\n\x1a"
     "20 DATA 4\n"},
    {"a NUL byte in a line", std::string("10 DATA 1,2\0,3\n20 DATA 4\n", 25)},
};

// For every listing, from a file, from a pipe and named as an argument: quorbel-check finds an
// error exactly when quorbel stops with status 2 or 3, the first one on the line quorbel echoes,
// and its summary counts the bytes quorbel writes.
TEST_F(EndToEndCheck, AgreesWithQuorbel) {
    const fs::path out = directory_ / "out.bin";
    for (const RealListing& real : real_listings) {
        const fs::path path = listing("listing.lst", real.bytes);
        for (const Input& input : {from_file(real.bytes), from_pipe(real.bytes)}) {
            const Result converted = run_quorbel({argument(out)}, input);
            ASSERT_TRUE(converted.status == 0 || converted.status == 2 || converted.status == 3)
                << real.what;
            const std::size_t written = read_file(out).size();
            for (const Result& checked : {run_check({}, input), run_check({argument(path)})}) {
                const std::vector<std::string> errors =
                    lines_containing(checked.output, ": error: ");
                EXPECT_EQ(errors.empty(), converted.status == 0) << real.what;
                EXPECT_EQ(checked.status,
                          converted.status == 0 ? (checked.output.empty() ? 0 : 1) : 2)
                    << real.what;
                EXPECT_NE(checked.errors.find(", " + std::to_string(written) +
                                              (written == 1 ? " byte, " : " bytes, ")),
                          std::string::npos)
                    << real.what << ": " << checked.errors;
                if (converted.status != 0 && !errors.empty()) {
                    // The echo is the rejected line, each LF as CR LF, and one line end more.
                    std::string echoed = converted.output.substr(0, converted.output.size() - 2);
                    if (echoed.size() >= 2 && echoed.compare(echoed.size() - 2, 2, "\r\n") == 0) {
                        echoed.resize(echoed.size() - 2);
                    }
                    const std::size_t at = real.bytes.find(echoed);
                    ASSERT_NE(at, std::string::npos) << real.what;
                    const auto line =
                        1 + std::count(real.bytes.begin(),
                                       real.bytes.begin() + static_cast<long>(at), '\n');
                    // NAME:LINE:COLUMN, read from the end: a name may hold a colon (C:/...).
                    const std::string place =
                        errors.front().substr(0, errors.front().find(": error: "));
                    const std::string name_and_line = place.substr(0, place.rfind(':'));
                    EXPECT_EQ(name_and_line.substr(name_and_line.rfind(':') + 1),
                              std::to_string(line))
                        << real.what << ": " << errors.front();
                }
            }
        }
    }
}

TEST_F(EndToEndCheck, ReportsAZeroPaddedListing) {
    const fs::path path = listing("font.lst", "5000 data 092,087,233,007\n5010 data 0,-1,12\n");
    const Result result = run_check({argument(path)});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(lines_starting(result.output, argument(path) + ":").size(), 3U);
    EXPECT_EQ(lines_starting(result.output, argument(path) + ":1:11: warning: `092` is read as 0 "
                                                             "and then 92")
                  .size(),
              1U);
    EXPECT_EQ(result.errors, "quorbel-check: 2 lines, 7 bytes, 0 errors, 3 warnings\n");
}

TEST_F(EndToEndCheck, NamesStandardInput) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"-"}}) {
        const Result result = run_check(arguments, from_pipe("10 DATA 1\n5 DATA 2\n"));
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(lines_starting(result.output, "<stdin>:2:1: error: ").size(), 1U);
        EXPECT_EQ(result.errors, "quorbel-check: 2 lines, 1 byte, 1 error, 0 warnings\n");
    }
}

TEST_F(EndToEndCheck, ExitStatusTellsWhatWasFound) {
    EXPECT_EQ(run_check({}, from_file("10 DATA 1,2\n20 DATA 3 : REM\n")).status, 0);
    EXPECT_EQ(run_check({}, from_file("10 DATA 1,2\n20 DATA 03,08\n")).status, 1);
    EXPECT_EQ(run_check({}, from_file("10 DATA 08\n5 DATA 3\n")).status, 2);
    EXPECT_EQ(run_check({}, from_file("")).output, "");
}

// Every file is checked; the summary adds them up; a file that cannot be read is reported and
// makes the status 4, whatever was found in the others.
TEST_F(EndToEndCheck, ChecksEveryFile) {
    const fs::path good = listing("good.lst", "10 DATA 1,2\n");
    const fs::path padded = listing("padded.lst", "10 DATA 1,092\n");
    const fs::path missing = directory_ / "missing.lst";
    Result result = run_check({argument(good), argument(padded)});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(lines_starting(result.output, argument(padded) + ":1:11: warning: ").size(), 1U);
    EXPECT_EQ(result.errors, "quorbel-check: 2 files, 2 lines, 5 bytes, 0 errors, 1 warning\n");

    result = run_check({argument(missing), argument(padded), argument(directory_)});
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(lines_starting(result.output, argument(padded) + ":1:11: warning: ").size(), 1U);
    const std::vector<std::string> messages = lines_starting(result.errors, "");
    ASSERT_EQ(messages.size(), 3U) << result.errors;
    EXPECT_TRUE(is_failure_message(messages[0] + "\n", "quorbel-check: " + argument(missing),
                                   expected_failures().missing_file));
    EXPECT_TRUE(is_failure_message(messages[1] + "\n", "quorbel-check: " + argument(directory_),
                                   expected_failures().folder_checked));
    EXPECT_EQ(messages[2], "quorbel-check: 3 files, 1 line, 3 bytes, 0 errors, 1 warning");

    result = run_check({}, from_directory());
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(lines_starting(result.errors, "quorbel-check: standard input: ").size(), 1U);
}

// A listing checked into itself would be read back with its findings as more lines, without
// end: it is refused, by its name or as standard input, and left as it was; the other files are
// checked.
TEST_F(EndToEndCheck, ListingThatIsStandardOutputIsRefused) {
    const fs::path padded = listing("padded.lst", "10 DATA 092\n");
    const fs::path other = listing("other.lst", "10 DATA 1,092\n");
    Result result = run_check({argument(padded), argument(other)}, from_file(""),
                              testing::appended_to(argument(padded)), 5);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(lines_starting(result.errors, "quorbel-check: " + argument(padded) + ": "),
              std::vector<std::string>{"quorbel-check: " + argument(padded) +
                                       ": input file is standard output"});
    // The listing keeps its bytes, with the other file's finding after them.
    const std::string after = read_file(padded);
    EXPECT_EQ(after.rfind("10 DATA 092\n", 0), 0U);
    EXPECT_EQ(lines_starting(after, "").size(), 2U);
    EXPECT_EQ(lines_starting(after, argument(other) + ":1:11: warning: ").size(), 1U);
    result = run_check({}, testing::from_path(argument(padded)),
                       testing::appended_to(argument(padded)), 5);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(
        lines_starting(result.errors, "quorbel-check: standard input: "),
        std::vector<std::string>{"quorbel-check: standard input: input file is standard output"});
}

TEST_F(EndToEndCheck, HelpAndVersion) {
    for (const char* option : {"-h", "--help"}) {
        const Result result = run_check({option, "no-such-file"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.output, usage +
                                     "Show every place where a DATA listing gives quorbel other "
                                     "bytes than it seems to.\n"
                                     "--fix writes the one listing repaired where a repair has "
                                     "one clear meaning, --diff\nwrites those repairs as a "
                                     "unified diff, and --in-place makes them in each file "
                                     "itself.\n--data-lines writes the DATA statements of a "
                                     "whole BASIC program as a listing.\n");
        EXPECT_EQ(result.errors, "");
    }
    const Result version = run_check({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "quorbel-check " QUORBEL_VERSION "\n");
}

TEST_F(EndToEndCheck, UnknownOptionIsAUsageError) {
    for (const char* option : {"-x", "--verbose", "-hx", "--help=all"}) {
        const Result result = run_check({option});
        EXPECT_EQ(result.status, 64);
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.errors,
                  "quorbel-check: unknown option " + std::string(option) + "\n" + usage);
    }
}

// After "--" every argument is a file, even one that begins with a dash.
TEST_F(EndToEndCheck, DoubleDashEndsTheOptions) {
    const fs::path dashed = listing("-h", "10 DATA 1\n0 DATA 2\n");
    const fs::path before = fs::current_path();
    fs::current_path(directory_);
    const Result result = run_check({"--", "-h"});
    fs::current_path(before);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(lines_starting(result.output, "-h:2:1: error: ").size(), 1U);
}

// Every write to standard output is checked, and its close, on every path: options included.
// A standard output that was closed from the start loses nothing when nothing is written to it.
// (A full one: FullStandardOutputIsReported, where the system has a full device.)
TEST_F(EndToEndCheck, FailedStandardOutputIsReported) {
    QUORBEL_SKIP_CLOSED_STREAMS_UNDER_NODE();
    const fs::path clean = listing("clean.lst", "10 DATA 1\n");
    const fs::path warned = listing("warned.lst", "10 DATA 092\n");
    const platform::SystemError closed = expected_failures().closed_stream;
    expect_output_failures({{{"--help"}, 4, closed},
                            {{"--version"}, 4, closed},
                            {{argument(warned)}, 4, closed},
                            {{argument(clean)}, 0, {}}},
                           StandardOutput::closed, "a closed standard output");
}

// A font typed with zero-padded decimals, repaired: the listing converts to the decimal values and
// checks clean, and its lines without a finding are as they were, byte for byte.
TEST_F(EndToEndCheck, FixRepairsAZeroPaddedListing) {
    const std::string typed =
        "4990 REM the letter A\r\n"
        "5000 data 024,036,066,066,126\r\n"
        "5010 data 066,066,000 : REM end\r\n";
    const std::string repaired =
        "4990 REM the letter A\r\n"
        "5000 data 24,36,66,66,126\r\n"
        "5010 data 66,66,000 : REM end\r\n";
    const fs::path path = listing("font.lst", typed);
    for (const Result& fixed :
         {run_check({"--fix", argument(path)}), run_check({"--fix"}, from_pipe(typed))}) {
        EXPECT_EQ(fixed.status, 2);  // the REM line, which has no repair, is rejected
        EXPECT_EQ(fixed.output, repaired);
        EXPECT_EQ(lines_starting(fixed.errors, "").size(), 3U) << fixed.errors;
        EXPECT_NE(fixed.errors.find(":1:6: error: `REM` stands where `DATA` should"),
                  std::string::npos)
            << fixed.errors;
        EXPECT_EQ(lines_containing(fixed.errors,
                                   ":1:6: note: this looks like a whole BASIC "
                                   "program: `quorbel-check --data-lines ")
                      .size(),
                  1U)
            << fixed.errors;
        EXPECT_NE(fixed.errors.find("3 lines, 0 bytes, 1 error, 0 warnings, 6 repairs\n"),
                  std::string::npos)
            << fixed.errors;
    }

    const std::string font = typed.substr(typed.find('\n') + 1);
    const Result fixed = run_check({"--fix"}, from_file(font));
    EXPECT_EQ(fixed.status, 0);
    EXPECT_EQ(fixed.output, repaired.substr(repaired.find('\n') + 1));
    EXPECT_EQ(fixed.errors, "quorbel-check: 2 lines, 8 bytes, 0 errors, 0 warnings, 6 repairs\n");
    const fs::path out = directory_ / "font.bin";
    EXPECT_EQ(run_quorbel({argument(out)}, from_pipe(fixed.output)).status, 0);
    EXPECT_EQ(read_file(out), std::string("\x18\x24\x42\x42\x7e\x42\x42\x00", 8));
    EXPECT_EQ(run_check({}, from_file(fixed.output)).status, 0);
}

// --diff writes the repairs as a unified diff; the findings that remain go to standard error and
// decide the status.
TEST_F(EndToEndCheck, DiffShowsTheRepairs) {
    const fs::path path =
        listing("dialect.lst", "10 DATA &H55,&H8B\n20 DATA 1,2\n30 DATA $FF,300\n");
    const Result diff = run_check({argument(path), "--diff"});
    EXPECT_EQ(diff.status, 1);
    EXPECT_EQ(diff.output, "--- " + argument(path) + "\n+++ " + argument(path) +
                               "\n@@ -1,3 +1,3 @@\n-10 DATA &H55,&H8B\n+10 DATA 0x55,0x8B\n"
                               " 20 DATA 1,2\n-30 DATA $FF,300\n+30 DATA 0xFF,300\n");
    EXPECT_EQ(diff.errors,
              argument(path) +
                  ":3:14: warning: `300` is above 255: the value list ends here, and the rest of "
                  "the line gives no bytes\n"
                  "quorbel-check: 3 lines, 5 bytes, 0 errors, 1 warning, 3 repairs\n");

    // Nothing to repair: an empty diff, and the listing as it was.
    const fs::path clean = listing("clean.lst", "10 DATA 1,2\n");
    EXPECT_EQ(run_check({"--diff", argument(clean)}).output, "");
    EXPECT_EQ(run_check({"--fix", argument(clean)}).output, "10 DATA 1,2\n");
}

// Each way to run the program that its usage line gives, and no other: every other combination
// of the repairs' options and files is a usage error, which touches no file.
TEST_F(EndToEndCheck, RepairsTakeTheirFiles) {
    const std::string padded = "10 DATA 092\n";
    const fs::path one = listing("one.lst", padded);
    const fs::path two = listing("two.lst", padded);
    const struct {
        std::vector<std::string> arguments;
        const char* problem;
    } refused[] = {
        {{"--fix", argument(one), argument(two)}, "--fix repairs one file"},
        {{argument(one), "--diff", argument(two)}, "--diff repairs one file"},
        {{"-i"}, "--in-place needs the files to repair"},
        {{"--in-place", argument(one), "-"}, "--in-place repairs files, not standard input"},
        {{"-i", "--fix", argument(one)}, "--in-place and --fix cannot be given together"},
        {{"--diff", argument(one), "--in-place", "--fix"},
         "--in-place and --diff cannot be given together"},
        {{"--data-lines", "-i", argument(one)},
         "--in-place and --data-lines cannot be given together"},
    };
    for (const auto& c : refused) {
        const Result result = run_check(c.arguments, from_file(padded));
        EXPECT_EQ(result.status, 64) << c.problem;
        EXPECT_EQ(result.output, "") << c.problem;
        EXPECT_EQ(result.errors, "quorbel-check: " + std::string(c.problem) + "\n" + usage);
    }
    EXPECT_EQ(read_file(one), padded);
    EXPECT_EQ(read_file(two), padded);
}

TEST_F(EndToEndCheck, FixTakesOneReadableFile) {
    const fs::path missing = directory_ / "missing.lst";
    Result result = run_check({"--fix", argument(missing)});
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(result.output, "");
    const std::vector<std::string> messages = lines_starting(result.errors, "");
    ASSERT_EQ(messages.size(), 2U) << result.errors;
    EXPECT_TRUE(is_failure_message(messages[0] + "\n", "quorbel-check: " + argument(missing),
                                   expected_failures().missing_file));
    EXPECT_EQ(messages[1], "quorbel-check: 0 lines, 0 bytes, 0 errors, 0 warnings, 0 repairs");
    result = run_check({"--diff"}, from_directory());
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(result.output, "");

    // (A full one: FullStandardOutputIsReported, where the system has a full device.)
    QUORBEL_SKIP_CLOSED_STREAMS_UNDER_NODE();
    const fs::path one = listing("one.lst", "10 DATA 092\n");
    result = run_check({"--fix", argument(one)}, from_file(""), {StandardOutput::closed}, 5);
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(lines_starting(result.errors, "quorbel-check: standard output: ").size(), 1U);
}

// A listing that is the very file standard output writes is refused whatever is asked of it:
// its repair would go over it or after it, and its findings would be read back. As a shell's `>`
// opens it, it is empty before the program starts, and the message says so; `>>` leaves it
// whole. Either way the file is left as the shell left it.
TEST_F(EndToEndCheck, ListingThatIsStandardOutputIsNeverRepairedIntoItself) {
    const std::string padded = "10 DATA &H55,092\n";
    const std::string appended = "input file is standard output";
    const std::string emptied = appended + ", which the shell has already emptied";
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--fix"}, {"--diff"}, {"-i"}, {}}) {
        const std::string run = options.empty() ? "the check" : options.front();
        for (const bool truncated : {false, true}) {
            const fs::path path = listing("padded.lst", padded);
            std::vector<std::string> arguments = options;
            arguments.push_back(argument(path));
            const Result result = run_check(arguments, from_file(""),
                                            truncated ? testing::truncated_to(argument(path))
                                                      : testing::appended_to(argument(path)),
                                            5);
            EXPECT_FALSE(result.timed_out) << run;
            EXPECT_EQ(result.status, 4) << run;
            EXPECT_EQ(lines_starting(result.errors, "quorbel-check: " + argument(path) + ": "),
                      std::vector<std::string>{"quorbel-check: " + argument(path) + ": " +
                                               (truncated ? emptied : appended)})
                << run;
            EXPECT_EQ(read_file(path), truncated ? "" : padded) << run;
        }
    }
    // Given as standard input, as in `quorbel-check --fix < f > f`.
    const fs::path path = listing("padded.lst", padded);
    const Result result = run_check({"--fix"}, testing::from_path(argument(path)),
                                    testing::truncated_to(argument(path)), 5);
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(lines_starting(result.errors, "quorbel-check: standard input: "),
              std::vector<std::string>{"quorbel-check: standard input: " + emptied});
}

// Each named file is repaired in place: its repair takes its place, no other file is left beside
// it, and the findings that remain go to standard error with the summary. A file with nothing to
// repair is not written at all, so its time stays; a second run finds nothing more to repair.
TEST_F(EndToEndCheck, InPlaceRepairsEachNamedFile) {
    const fs::path dialect = listing("dialect.lst", "10 DATA &H55,&H8B\n20 DATA 1,300\n");
    const fs::path font = listing("font.lst", "5000 data 092,087\r\n");
    const fs::path clean = listing("clean.lst", "10 DATA 1,2\n");
    const std::string warning = argument(dialect) +
                                ":2:11: warning: `300` is above 255: the value list ends here, and "
                                "the rest of the line gives no bytes\n";
    const fs::file_time_type yesterday = fs::last_write_time(clean) - std::chrono::hours(24);
    fs::last_write_time(clean, yesterday);

    Result result = run_check({"-i", argument(dialect), argument(font), argument(clean)});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(
        result.errors,
        warning + "quorbel-check: 3 files, 4 lines, 7 bytes, 0 errors, 1 warning, 4 repairs\n");
    EXPECT_EQ(read_file(dialect), "10 DATA 0x55,0x8B\n20 DATA 1,300\n");
    EXPECT_EQ(read_file(font), "5000 data 92,87\r\n");
    EXPECT_EQ(read_file(clean), "10 DATA 1,2\n");
    EXPECT_EQ(fs::last_write_time(clean), yesterday);
    EXPECT_EQ(names_in(directory_),
              (std::vector<std::string>{"clean.lst", "dialect.lst", "font.lst"}));

    fs::last_write_time(dialect, yesterday);
    result = run_check({argument(dialect), "--in-place"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors,
              warning + "quorbel-check: 2 lines, 3 bytes, 0 errors, 1 warning, 0 repairs\n");
    EXPECT_EQ(fs::last_write_time(dialect), yesterday);
}

// A file that cannot be repaired is reported with the reason and stays as it was; the files after
// it are still repaired, and the status is 4.
TEST_F(EndToEndCheck, InPlaceGoesOnPastAFailure) {
    const std::string padded = "10 DATA 092\n";
    const fs::path first = listing("first.lst", padded);
    const fs::path last = listing("last.lst", padded);
    const fs::path missing = directory_ / "missing.lst";
    const fs::path folder = directory_ / "folder.lst";
    fs::create_directory(folder);
    const fs::path through_a_file = first / "inner.lst";
    const Result result = run_check({"-i", argument(missing), argument(first), argument(folder),
                                     argument(through_a_file), argument(last)});
    EXPECT_EQ(result.status, 4);
    const std::vector<std::string> messages = lines_starting(result.errors, "quorbel-check: ");
    ASSERT_EQ(messages.size(), 4U) << result.errors;
    EXPECT_TRUE(is_failure_message(messages[0] + "\n", "quorbel-check: " + argument(missing),
                                   expected_failures().missing_file));
    EXPECT_TRUE(is_failure_message(messages[1] + "\n", "quorbel-check: " + argument(folder),
                                   expected_failures().folder_checked));
    EXPECT_EQ(messages[2].rfind("quorbel-check: " + argument(through_a_file) + ": ", 0), 0U)
        << messages[2];
    EXPECT_EQ(messages[3],
              "quorbel-check: 5 files, 2 lines, 2 bytes, 0 errors, 0 warnings, 2 repairs");
    EXPECT_EQ(read_file(first), "10 DATA 92\n");
    EXPECT_EQ(read_file(last), "10 DATA 92\n");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(names_in(directory_),
              (std::vector<std::string>{"first.lst", "folder.lst", "last.lst"}));
}

// A loader as magazines printed them: the program READs its DATA and POKEs them into memory.
const std::string loader =
    "10 REM MACHINE CODE LOADER\r\n"
    "20 FOR I=0 TO 11: READ A: POKE 49152+I,A: NEXT I\r\n"
    "30 PRINT \"DONE: SYS 49152\"\r\n"
    "40 END\r\n"
    "100 DATA 169,0,141,32,208\r\n"
    "110 DATA 141,33,208 : REM BORDER AND SCREEN\r\n"
    "120 POKE 198,0: DATA 0xA9,1\r\n"
    "130 data 141,134,2:data 96\r\n";
const std::string loader_bytes("\xa9\x00\x8d\x20\xd0\x8d\x21\xd0\xa9\x01\x8d\x86\x02\x60", 14);

// The listing of a program's DATA statements, written on standard output, through a pipe into
// quorbel: the bytes the program READs, the statements after a colon included.
TEST_F(EndToEndCheck, DataLinesConvertAWholeProgram) {
    const fs::path path = listing("loader.bas", loader);
    const fs::path out = directory_ / "loader.bin";
    for (const Result& written : {run_check({"--data-lines", argument(path)}),
                                  run_check({"--data-lines"}, from_pipe(loader)),
                                  run_check({"-", "--data-lines"}, from_file(loader))}) {
        EXPECT_EQ(written.status, 0) << written.errors;
        EXPECT_EQ(written.output,
                  "100 DATA 169,0,141,32,208\r\n"
                  "110 DATA 141,33,208 : REM BORDER AND SCREEN\r\n"
                  "120 DATA 0xA9,1\r\n"
                  "130 DATA 141,134,2,96\r\n");
        const Result converted = run_quorbel({argument(out)}, from_pipe(written.output));
        EXPECT_EQ(converted.status, 0);
        EXPECT_EQ(read_file(out), loader_bytes);
    }
    const Result written = run_check({"--data-lines", argument(path)});
    const std::string name = argument(path);
    EXPECT_EQ(written.errors,
              name +
                  ":7:17: note: this `DATA` follows another statement on its line: it is taken "
                  "from here as a line of its own, line 120\n" +
                  name +
                  ":8:20: note: this `DATA` follows another on its line: its values are written "
                  "after those before it, in the one line 130\n"
                  "quorbel-check: 8 lines, 14 bytes, 0 errors, 0 warnings\n");

    // What gives no bytes is a warning, as the check gives it, and makes the status 1.
    const Result warned =
        run_check({"--data-lines"}, from_pipe("10 PRINT: DATA 1,\"A\",2\n20 DATA 1.5\n"));
    EXPECT_EQ(warned.status, 1);
    EXPECT_EQ(warned.output, "10 DATA 1\n20 DATA 1.5\n");
    EXPECT_EQ(lines_containing(warned.errors, ": warning: ").size(), 2U) << warned.errors;
    EXPECT_EQ(lines_starting(warned.errors, "<stdin>:1:11: note: ").size(), 1U) << warned.errors;
    EXPECT_NE(warned.errors.find("quorbel-check: 2 lines, 2 bytes, 0 errors, 2 warnings\n"),
              std::string::npos);
}

TEST_F(EndToEndCheck, DataLinesReadOneProgram) {
    const fs::path one = listing("one.bas", "10 DATA 1\n");
    const fs::path two = listing("two.bas", "10 DATA 2\n");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--data-lines", argument(one), argument(two)},
          std::vector<std::string>{"--data-lines", "--fix", argument(one)},
          std::vector<std::string>{"--diff", argument(one), "--data-lines"}}) {
        const Result result = run_check(arguments);
        EXPECT_EQ(result.status, 64);
        EXPECT_EQ(result.output, "");
        EXPECT_NE(result.errors.find("\n" + usage), std::string::npos) << result.errors;
    }

    const fs::path missing = directory_ / "missing.bas";
    Result result = run_check({"--data-lines", argument(missing)});
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(result.output, "");
    ASSERT_FALSE(lines_starting(result.errors, "").empty());
    EXPECT_TRUE(is_failure_message(lines_starting(result.errors, "")[0] + "\n",
                                   "quorbel-check: " + argument(missing),
                                   expected_failures().missing_file));

    // Written into the program itself, the listing would take the program's place.
    result = run_check({"--data-lines", argument(one)}, from_file(""),
                       testing::appended_to(argument(one)), 5);
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(lines_starting(result.errors,
                             "quorbel-check: " + argument(one) + ": input file is standard output")
                  .size(),
              1U)
        << result.errors;
    EXPECT_EQ(read_file(one), "10 DATA 1\n");
}

// The check of a whole program says once what converts its DATA statements, naming the file as
// the findings do and an output file beside it that is never the program itself.
TEST_F(EndToEndCheck, CheckNamesTheDataLinesCommand) {
    const struct {
        std::string file;       // in the test's folder
        std::string converted;  // as the command names it, in the test's folder
    } cases[] = {
        {"loader.bas", "loader.bin"},
        {"loader", "loader.bin"},
        {"loader.bin", "loader.bin.bin"},
        {"my loader.bas", "my loader.bin"},
    };
    for (const auto& c : cases) {
        const fs::path path = listing(c.file, loader);
        const Result checked = run_check({argument(path)});
        EXPECT_EQ(checked.status, 2);
        const std::vector<std::string> notes = lines_containing(checked.output, ": note: ");
        ASSERT_EQ(notes.size(), 1U) << checked.output;
        // A name with a space is quoted, as one word of the command line.
        const std::string q = c.file.find(' ') != std::string::npos ? "\"" : "";
        std::string expected = argument(path);
        expected +=
            ":1:4: note: this looks like a whole BASIC program: `quorbel-check --data-lines ";
        expected += q;
        expected += argument(path);
        expected += q;
        expected += " | quorbel ";
        expected += q;
        expected += argument(directory_ / c.converted);
        expected += q;
        expected += "` converts its `DATA` statements";
        EXPECT_EQ(notes[0], expected);
        EXPECT_EQ(lines_containing(checked.output, "quorbel stops here").size(), 1U);
        EXPECT_EQ(lines_containing(checked.output, ": error: ").size(), 5U) << checked.output;
    }
    const Result piped = run_check({}, from_pipe(loader));
    EXPECT_EQ(
        lines_containing(piped.output, "`quorbel-check --data-lines - | quorbel out.bin`").size(),
        1U)
        << piped.output;
}

}  // namespace
}  // namespace quorbel
