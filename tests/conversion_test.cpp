/*
 * Runs convert_listing on scripted input and checks the exit status, the bytes of the output file
 * and the text on standard output and standard error. Input goes from a ScriptedSource through a
 * LineReader; output goes through an OutputBuffer into a sink that records it, fails on request or
 * takes only part. ScriptedRun wires this chain for most tests, and two tests build it by hand
 * because they need a sink of their own. The table of listings serves twice, in 512-byte reads and
 * in reads of 1, 2 and 7 bytes, so a new row is checked both ways. The last test holds no expected
 * bytes and compares program_run with reference_run instead.
 */
#include "driver/conversion.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "testing/reference_run.h"
#include "testing/scripted_streams.h"
#include "tests/trial_rounds.h"

namespace quorbel {
namespace {

using testing::chunks_of;
using testing::fails_with;
using testing::Read;
using testing::RecordingSink;
using testing::ScriptedSource;

// What one run left behind, copied out of the sinks so that it outlives them. It is a different
// type from testing::Outcome, which the last test uses.
struct Outcome {
    ExitStatus status;
    std::string standard_output;
    std::string file;
    std::string standard_error;
};

// One run with its input and its three sinks. Set failures on the sinks before go, and call go
// once: the sinks keep what they received, so a second call would add to it and break the check on
// closes.
struct ScriptedRun {
    explicit ScriptedRun(std::vector<Read> chunks, bool from_terminal = false)
        : script(std::move(chunks)), terminal(from_terminal) {}

    std::vector<Read> script;
    bool terminal;
    RecordingSink file;
    RecordingSink standard_output;
    RecordingSink standard_error;
    // Stays 0 until go has returned.
    int reads = 0;

    Outcome go() {
        ScriptedSource source(script);
        LineReader input(source, terminal ? SourceKind::terminal : SourceKind::file_or_pipe);
        OutputBuffer output(file);
        const ExitStatus status =
            convert_listing({input, output, "out.bin", standard_output, standard_error});
        // The source is local to go, so its count must be saved here for tests that check how far
        // the input was read.
        reads = source.reads();
        // Holds for accepted, refused and failed runs alike: the output file is closed exactly
        // once, even after a failed write.
        EXPECT_EQ(file.closes, 1);
        return {status, standard_output.received, file.received, standard_error.received};
    }
};

Outcome convert(const std::string& input) {
    ScriptedRun run(chunks_of(input, 512));
    return run.go();
}

struct ListingCase {
    std::string input;
    ExitStatus status;
    // The echo of a refused line: its own line end becomes CR LF, and one more CR LF follows. So
    // "5 DATA 3" shows two line ends when the input had a newline, and one when the input stopped
    // right after the 3.
    std::string standard_output;
    std::string file;
};

constexpr auto converted = ExitStatus::converted;
// A line's number must be greater than the one before, and the first must be greater than 0, so 0,
// -5 and a line with no number are refused. Prefixes count: 010 is 8, so 9 may follow it, and 0x10
// is 16, so 17 may. 2147483647 is the largest number accepted; anything above it gets this status
// even on the first line.
constexpr auto out_of_order = ExitStatus::out_of_order;
// The keyword may follow the number directly or after spaces, but a tab or CR there is not
// skipped. In "0x10DATA 1" the D and the first A are hexadecimal digits, so the number takes
// 0x10DA and only "TA 1" is left to search for the keyword.
constexpr auto missing_keyword = ExitStatus::missing_keyword;

const ListingCase listing_cases[] = {
    // what is accepted
    {"", converted, "", ""},
    {"\n \n\t\r\n", converted, "", ""},
    {"10 DATA 169,0x0F, 017\n", converted, "", "\xa9\x0f\x0f"},
    {"10 DATA 1\n20 DATA 2\n1000 DATA 3\n", converted, "", "\x01\x02\x03"},
    {"10 DATA 1\n\n20 DATA 2\n", converted, "", "\x01\x02"},
    {"0x10 DATA 1\n17 DATA 2\n", converted, "", "\x01\x02"},
    {"010 DATA 1\n9 DATA 2\n", converted, "", "\x01\x02"},
    {"+5 DATA 1\n", converted, "", "\x01"},
    {"2147483647 DATA 1\n", converted, "", "\x01"},
    {"10 data 1\n20DATA1,2", converted, "", "\x01\x01\x02"},
    {"10 DATA\n20 DATA 2\n", converted, "", "\x02"},
    {"10 DATA 1,300,2\n20 DATA 3\n", converted, "", "\x01\x03"},
    {"10 DATA 1\r\n20 DATA 2\r\n", converted, "", "\x01\x02"},
    {std::string("10 DATA 1\0,2\n", 13), converted, "", "\x01"},
    {std::string(" \0 5 DATA 1\n1 DATA 2\n", 21), converted, "", "\x02"},
    {"10 DATA 1\n20 DATA 2\n\x1a\n30 DATA 3\n", converted, "", "\x01\x02"},
    {"10 DATA 1\n20 DATA 2\x1a\n30 DATA 3\n", converted, "", "\x01\x02"},
    // the numbering rule
    {"0 DATA 1\n", out_of_order, "0 DATA 1\r\n\r\n", ""},
    {"10 DATA 1,2\n5 DATA 3\n", out_of_order, "5 DATA 3\r\n\r\n", "\x01\x02"},
    {"10 DATA 1,2\n5 DATA 3", out_of_order, "5 DATA 3\r\n", "\x01\x02"},
    {"10 DATA 1,2\r\n5 DATA 3\r\n", out_of_order, "5 DATA 3\r\n\r\n", "\x01\x02"},
    {"10 DATA 1\n10 DATA 2\n", out_of_order, "10 DATA 2\r\n\r\n", "\x01"},
    {"10 DATA 1\n3000000000 DATA 1\n", out_of_order, "3000000000 DATA 1\r\n\r\n", "\x01"},
    {"2147483648 DATA 1\n", out_of_order, "2147483648 DATA 1\r\n\r\n", ""},
    {"-5 DATA 1\n", out_of_order, "-5 DATA 1\r\n\r\n", ""},
    {"99999999999 DATA 1\n", out_of_order, "99999999999 DATA 1\r\n\r\n", ""},
    {"DATA 1\n", out_of_order, "DATA 1\r\n\r\n", ""},
    {"10 DATA 1\n20 DATA 2\n15 DATA 3\n30 DATA 4\n", out_of_order, "15 DATA 3\r\n\r\n", "\x01\x02"},
    // the keyword
    {"10 REM x\n", missing_keyword, "10 REM x\r\n\r\n", ""},
    {"10\n", missing_keyword, "10\r\n\r\n", ""},
    {"10\tDATA 1\n", missing_keyword, "10\tDATA 1\r\n\r\n", ""},
    {"10\rDATA 1\n", missing_keyword, "10\rDATA 1\r\n\r\n", ""},
    {"0x10DATA 1\n", missing_keyword, "0x10DATA 1\r\n\r\n", ""},
    {"10 DATA 7\n20 DAT\n", missing_keyword, "20 DAT\r\n\r\n", "\x07"},
    // the echo stops at a NUL
    {std::string("10 REM\0 hidden\n", 15), missing_keyword, "10 REM\r\n", ""},
};

TEST(ConvertListing, AppliesTheListingRules) {
    for (const ListingCase& c : listing_cases) {
        const Outcome outcome = convert(c.input);
        EXPECT_EQ(outcome.status, c.status) << "input \"" << c.input << "\"";
        EXPECT_EQ(outcome.standard_output, c.standard_output) << "input \"" << c.input << "\"";
        EXPECT_EQ(outcome.file, c.file) << "input \"" << c.input << "\"";
        // A refused line is reported by the status and the echo alone; standard error is for
        // failures of input or output.
        EXPECT_EQ(outcome.standard_error, "") << "input \"" << c.input << "\"";
    }
}

// A line over 499 bytes is read in pieces, and each piece is a line of its own.
TEST(ConvertListing, JudgesEachPieceOfALongLine) {
    std::string line = "10 DATA ";
    for (int i = 0; i < 296; ++i) {
        line += "1,";
    }
    ASSERT_EQ(line.size(), 600U);
    const Outcome outcome = convert(line + "\n");
    EXPECT_EQ(outcome.status, out_of_order);
    // The first piece is 499 bytes: 8 for "10 DATA " and 491 for the values, which is 245 times
    // "1," and a last "1", so 246 bytes come out.
    EXPECT_EQ(outcome.file, std::string(246, '\x01'));
    // The second piece is the other 101 bytes and starts with a comma. It has no line number, so
    // it is refused, and the echo shows this piece and not the whole line.
    EXPECT_EQ(outcome.standard_output, line.substr(499) + "\r\n\r\n");

    const Outcome blank_rest = convert("10 DATA 1" + std::string(591, ' ') + "\n20 DATA 2\n");
    EXPECT_EQ(blank_rest.status, converted);
    EXPECT_EQ(blank_rest.file, "\x01\x02");
}

// From a terminal, 0x1a after other text drops the rest of that read, newline included, and the
// line goes on with the next read. "20 DATA 2" and "30 DATA 3" thus join to "20 DATA 230 DATA 3",
// whose one value is 230, or 0xe6. A 0x1a at the start of a line ends the input, so the fourth
// chunk is never read.
TEST(ConvertListing, TerminalInputContinuesALineAfterEndOfInputByte) {
    ScriptedRun run({{"20 DATA 2\x1a\n"}, {"30 DATA 3\n"}, {"\x1a\n"}, {"40 DATA 4\n"}}, true);
    const Outcome outcome = run.go();
    EXPECT_EQ(outcome.status, converted);
    EXPECT_EQ(outcome.file, "\xe6");
    EXPECT_EQ(run.reads, 3);
}

TEST(ConvertListing, StopsReadingAtTheRejectedLine) {
    // Each chunk is one line, so the count of reads tells which line was the last one asked for.
    ScriptedRun run({{"10 DATA 1\n"}, {"5 DATA 2\n"}, {"20 DATA 3\n"}}, true);
    EXPECT_EQ(run.go().status, out_of_order);
    EXPECT_EQ(run.reads, 2);
}

// The echo may meet a broken pipe; by then the output file must be complete and closed.
TEST(ConvertListing, ClosesTheOutputFileBeforeTheEcho) {
    struct CheckingSink final : ByteSink {
        const RecordingSink* file = nullptr;
        // Starts at -1 so that a missing echo differs from an echo made before the close, which
        // would leave 0.
        int file_closes_seen = -1;
        Transfer write_some(const unsigned char*, std::size_t count) override {
            file_closes_seen = file->closes;
            return {count, SystemError()};
        }
        SystemError close() override { return SystemError(); }
    };
    ScriptedSource source({{"10 DATA 1\n5 DATA 2\n"}});
    LineReader input(source, SourceKind::file_or_pipe);
    RecordingSink file;
    OutputBuffer output(file);
    CheckingSink standard_output;
    standard_output.file = &file;
    RecordingSink standard_error;
    EXPECT_EQ(convert_listing({input, output, "out.bin", standard_output, standard_error}),
              out_of_order);
    EXPECT_EQ(standard_output.file_closes_seen, 1);
    EXPECT_EQ(file.received, "\x01");
}

TEST(ConvertListing, FailedReadIsReportedAfterTheBytesBeforeIt) {
    // "20 DATA" had no line end when the read failed, so it is dropped and not judged: it adds no
    // byte and no echo. The chunk after the failure must not complete it.
    ScriptedRun run({{"10 DATA 1\n20 DATA"}, fails_with(EISDIR), {" 2\n"}});
    const Outcome outcome = run.go();
    EXPECT_EQ(outcome.status, ExitStatus::io_failure);
    EXPECT_EQ(outcome.file, "\x01");
    EXPECT_EQ(outcome.standard_output, "");
    EXPECT_EQ(outcome.standard_error,
              std::string("quorbel: standard input: ") + SystemError(EISDIR).text() + "\n");
}

// A listing whose output is 200000 bytes: the buffer must be written several times.
std::string large_listing() {
    std::string listing;
    // 12500 lines of 16 values make the 200000 bytes. With 65536 bytes to a write, that is three
    // full writes and a fourth of 3392.
    for (int number = 1; number <= 12500; ++number) {
        listing += std::to_string(number) + " DATA 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n";
    }
    return listing;
}

TEST(ConvertListing, OutputFailureStopsTheRun) {
    const std::string listing = large_listing();
    const std::string no_space =
        std::string("quorbel: out.bin: ") + platform::no_space_error().text() + "\n";
    struct FailureCase {
        const char* where = nullptr;
        // Counted from 1; 0 means that no write fails.
        int fail_at_write = 0;
        SystemError close_error;
        // True when a full buffer is written while input is still left. The fourth write holds the
        // remainder and comes only after the input has ended, so its failure, like that of the
        // close, cannot save any reads.
        bool stops_early = false;
    };
    const FailureCase cases[] = {
        {"first write", 1, SystemError(), true},
        {"later write", 3, SystemError(), true},
        {"final write", 4, SystemError(), false},
        {"close", 0, platform::no_space_error(), false},
    };
    for (const FailureCase& c : cases) {
        ScriptedRun run(chunks_of(listing, 512));
        run.file.fail_at_write = c.fail_at_write;
        run.file.close_error = c.close_error;
        const Outcome outcome = run.go();
        EXPECT_EQ(outcome.status, ExitStatus::io_failure) << c.where;
        EXPECT_EQ(outcome.standard_error, no_space) << c.where;
        EXPECT_EQ(outcome.standard_output, "") << c.where;
        // The listing is 613894 bytes: 1199 full chunks, one of 6 bytes, and the read that finds
        // the end, so 1201. The formula would be one too high if the size were a multiple of 512.
        const int all_reads = static_cast<int>(listing.size() / 512) + 2;
        if (c.stops_early) {
            EXPECT_LT(run.reads, all_reads) << c.where;
        } else {
            EXPECT_EQ(run.reads, all_reads) << c.where;
        }
        // What was written before the failure is kept, and it is the start of the output.
        const auto kept =
            static_cast<std::size_t>(c.fail_at_write == 0 ? 200000 : 65536 * (c.fail_at_write - 1));
        // A failure at write 3 keeps 131072 bytes, at write 4 it keeps 196608, and a failed close
        // keeps all 200000.
        EXPECT_EQ(outcome.file.size(), kept) << c.where;
    }
}

TEST(ConvertListing, OutputFailureAtARejectedLineStillEchoes) {
    ScriptedRun run({{"10 DATA 1\n5 DATA 2\n"}});
    run.file.fail_at_write = 1;
    const Outcome outcome = run.go();
    EXPECT_EQ(outcome.status, ExitStatus::io_failure);
    EXPECT_EQ(outcome.standard_output, "5 DATA 2\r\n\r\n");
    EXPECT_EQ(outcome.standard_error,
              std::string("quorbel: out.bin: ") + platform::no_space_error().text() + "\n");
}

// From a file or a pipe a read may return any part of the input; the result must not depend on
// where the reads split.
TEST(ConvertListing, ShortReadsGiveTheSameResult) {
    for (const ListingCase& c : listing_cases) {
        // Such small reads split numbers, keywords and the CR LF pair, so state must carry over
        // from one read to the next.
        for (const std::size_t size : {1U, 2U, 7U}) {
            ScriptedRun run(chunks_of(c.input, size));
            const Outcome outcome = run.go();
            EXPECT_EQ(outcome.status, c.status) << size << "-byte reads of \"" << c.input << "\"";
            EXPECT_EQ(outcome.standard_output, c.standard_output)
                << size << "-byte reads of \"" << c.input << "\"";
            EXPECT_EQ(outcome.file, c.file) << size << "-byte reads of \"" << c.input << "\"";
        }
    }
}

TEST(ConvertListing, FailedReadKeepsTheLinesBeforeIt) {
    const std::string message =
        std::string("quorbel: standard input: ") + SystemError(EIO).text() + "\n";
    struct FailedReadCase {
        const char* where;
        std::vector<Read> script;
        std::string file;
    };
    const FailedReadCase cases[] = {
        {"first read", {fails_with(EIO)}, ""},
        {"middle of a line", {{"10 DATA 1\n20 DA"}, fails_with(EIO)}, "\x01"},
        {"line end", {{"10 DATA 1\n20 DATA 2\n"}, fails_with(EIO)}, "\x01\x02"},
        {"between CR and LF", {{"10 DATA 1\n20 DATA 2\r"}, fails_with(EIO)}, "\x01"},
        {"after a long line's first piece",
         {{"1 DATA 1" + std::string(491, ' ')}, fails_with(EIO)},
         "\x01"},
    };
    for (const FailedReadCase& c : cases) {
        ScriptedRun run(c.script);
        const Outcome outcome = run.go();
        EXPECT_EQ(outcome.status, ExitStatus::io_failure) << c.where;
        EXPECT_EQ(outcome.file, c.file) << c.where;
        EXPECT_EQ(outcome.standard_output, "") << c.where;
        EXPECT_EQ(outcome.standard_error, message) << c.where;
    }
}

// The output file may take fewer bytes than offered; nothing may be lost.
TEST(ConvertListing, ShortWritesLoseNoByte) {
    struct GrudgingSink final : ByteSink {
        std::string received;
        Transfer write_some(const unsigned char* bytes, std::size_t count) override {
            // At most 1000 bytes are taken per call, so a full buffer of 65536 needs 66 calls,
            // each starting where the last one stopped.
            const std::size_t taken = count < 1000 ? count : 1000;
            received.append(reinterpret_cast<const char*>(bytes), taken);
            return {taken, SystemError()};
        }
        SystemError close() override { return SystemError(); }
    };
    const std::string listing = large_listing();
    ScriptedSource source(chunks_of(listing, 512));
    LineReader input(source, SourceKind::file_or_pipe);
    GrudgingSink file;
    OutputBuffer output(file);
    RecordingSink standard_output;
    RecordingSink standard_error;
    EXPECT_EQ(convert_listing({input, output, "out.bin", standard_output, standard_error}),
              converted);
    std::string expected;
    for (int line = 0; line < 12500; ++line) {
        for (char value = 1; value <= 16; ++value) {
            expected += value;
        }
    }
    EXPECT_EQ(file.received, expected);
    EXPECT_EQ(standard_error.received, "");
}

// Long listings of every form of value and line end, in random reads: the run over the text that
// it reads in place, chunk after chunk, must be the reference run, with every kernel.
TEST(ConvertListing, LongListingsMatchTheReferenceRun) {
    // The fixed seed lets a failing trial be run again with the same engine output.
    std::mt19937 random(31);
    // Gives 0 to bound - 1. The bound must not be 0, as bound - 1 would wrap around to the largest
    // size.
    const auto below = [&random](std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
    };
    // Decimal, hexadecimal and octal forms, with blanks, signs, empty items and values at or past
    // the edge of a byte. Some entries hold commas of their own, so one pick may add more than one
    // item.
    const char* const values[] = {"1",   "22", "255", "0x1F", "0XfF", "017", "0377", "08",
                                  "256", " 9", ", 7", ",,3",  "\t4",  "-0",  "+2"};
    for (int trial = 0; trial < testing::rounds(20); ++trial) {
        std::string input;
        // Numbers rise by 10, so no line is refused for its order, which would end the run early
        // and leave most of the text untested.
        for (unsigned number = 10; input.size() < 30000; number += 10) {
            input += std::to_string(number) + (below(2) == 0 ? " DATA " : " data");
            // Between 0 and 19 picks, so some lines have the keyword and no values.
            for (std::size_t n = below(20); n > 0; --n) {
                input += values[below(std::size(values))];
                input += below(4) == 0 ? ", " : ",";
            }
            input += below(3) == 0 ? "\r\n" : "\n";
        }
        std::vector<Read> script;
        for (std::size_t at = 0; at < input.size();) {
            // About a third of the reads get a random size from 1 to max_chunk_size and the others
            // are full. At the end substr returns only what is left; at may then pass the end,
            // which also stops the loop.
            const std::size_t size = below(3) == 0 ? 1 + below(max_chunk_size) : max_chunk_size;
            script.push_back({input.substr(at, size)});
            at += size;
        }
        const testing::Outcome expected =
            testing::reference_run(script, false, testing::OutputFault::none);
        // The script is the same for each kernel, so a mismatch in only one of them points to that
        // kernel.
        for (const Kernel* kernel : available_kernels()) {
            EXPECT_TRUE(testing::program_run(script, false, testing::OutputFault::none, *kernel) ==
                        expected)
                << "trial " << trial << ", kernel " << kernel->name;
        }
    }
}

}  // namespace
}  // namespace quorbel
