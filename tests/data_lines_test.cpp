#include "checker/data_lines.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "checker/listing_check.h"
#include "testing/reference_run.h"
#include "testing/scripted_streams.h"

namespace quorbel {
namespace {

using Findings = std::vector<std::string>;

// Each finding as "LINE:COLUMN: error|warning|note: MESSAGE", or without its message.
class CollectingSink final : public FindingSink {
  public:
    explicit CollectingSink(bool messages) : messages_(messages) {}
    void report(const Finding& finding) override {
        std::string line = format_finding("", finding);
        line.erase(0, 1);
        line.pop_back();
        if (!messages_) {
            line.erase(line.find(": ", line.find(": ") + 2));
        }
        findings.push_back(line);
    }
    Findings findings;

  private:
    bool messages_;
};

struct Written {
    DataLines data;
    Findings findings;
};

Written written(const std::string& program, bool messages = false) {
    CollectingSink sink(messages);
    DataLines data = data_lines(program, sink);
    return {std::move(data), sink.findings};
}

// What quorbel makes of the listing: its status and the bytes it writes.
testing::Outcome converted(const std::string& listing) {
    return testing::program_run(testing::chunks_of(listing, 512), false,
                                testing::OutputFault::none);
}

struct ProgramCase {
    std::string program;
    std::string listing;
    std::string bytes;  // that quorbel writes from the listing
    Findings findings;  // where each stands and what it is
};

const ProgramCase program_cases[] = {
    // a line of DATA alone is written as it is, its comment and line end with it
    {"10 DATA 1,2 : REM two\r\n20 data 3\n", "10 DATA 1,2 : REM two\r\n20 data 3\n", "\1\2\3", {}},
    {"10 DATA 1", "10 DATA 1\n", "\1", {}},
    {std::string("10 DATA 1\0,2\n", 13), std::string("10 DATA 1\0,2\n", 13), "\1", {}},
    // DATA after other statements: a line of its own
    {"100 POKE 1,2: DATA 3,4\n", "100 DATA 3,4\n", "\3\4", {"1:15: note"}},
    {"10 A=1: B=2 : PRINT A:data 7,8\n", "10 DATA 7,8\n", "\7\10", {"1:23: note"}},
    {"10 X=1: DATA 0x0F , 017 08\n",
     "10 DATA 0x0F , 017 08\n",
     std::string("\17\17\0\10", 4),
     {"1:9: note", "1:21: warning", "1:25: warning"}},
    // several DATA on a line: one line, their values joined in order
    {"10 DATA 1,2:DATA 3\n", "10 DATA 1,2,3\n", "\1\2\3", {"1:13: note"}},
    {"10 DATA 1,2, : DATA 3 : data 4\n",
     "10 DATA 1,2,3,4\n",
     "\1\2\3\4",
     {"1:16: note", "1:25: note"}},
    {"10 DATA 1,\"X\": DATA 2\n", "10 DATA 1,2\n", "\1\2", {"1:11: warning", "1:16: note"}},
    {"10 DATA : DATA 1\n", "10 DATA 1\n", "\1", {"1:4: warning", "1:11: note"}},
    // a colon in quotes starts no statement; nor does one after REM or a comment's '
    {"10 PRINT \"A:DATA 9\": DATA 5\n", "10 DATA 5\n", "\5", {"1:22: note"}},
    {"10 PRINT \"A:DATA 9\"\n20 PRINT \"A\nDATA 9\"\n", "", "", {"3:1: warning", "4:1: warning"}},
    {"10 REM : DATA 1\n20 PRINT 1: REM X: DATA 2\n30 PRINT 1 ' X: DATA 3\n",
     "",
     "",
     {"4:1: warning"}},
    // within DATA a ' is no comment: its text runs to the colon
    {"10 DATA 1 ' one: DATA 2\n", "10 DATA 1,2\n", "\1\2", {"1:18: note"}},
    // DATA with no value
    {"10 DATA\n", "10 DATA\n", "", {"1:4: warning"}},
    {"10 PRINT: DATA\n", "10 DATA\n", "", {"1:11: warning", "1:11: note"}},
    // BASIC's order of lines and its line numbers
    {"20 DATA 2\n10 DATA 1\n", "10 DATA 1\n20 DATA 2\n", "\1\2", {"2:1: warning"}},
    {"10 DATA 1\n20 PRINT\n10 DATA 2\n", "10 DATA 2\n", "\2", {"3:1: warning"}},
    {"10 DATA 1\n10\n", "", "", {"2:1: warning", "3:1: warning"}},
    {"10 PRINT\n5 GOTO 10\n10 DATA 1\n", "10 DATA 1\n", "\1", {}},
    {"100 PRINT\n50 DATA 1\n40 DATA 2\n", "40 DATA 2\n50 DATA 1\n", "\2\1", {"3:1: warning"}},
    {"0 DATA 1\n1 DATA 2\n3 DATA 3\n",
     "1 DATA 1\n2 DATA 2\n3 DATA 3\n",
     "\1\2\3",
     {"1:1: note", "2:1: note"}},
    {"0010 DATA 1\n0012 DATA 2\n", "10 DATA 1\n12 DATA 2\n", "\1\2", {"1:6: note", "2:6: note"}},
    {"10\tDATA 1\n", "10 DATA 1\n", "\1", {"1:4: note"}},
    {"  10 DATA 1\n", "  10 DATA 1\n", "\1", {}},
    {"DATA 5\n\n   \nREADY.\n", "", "", {"1:1: warning", "4:1: warning", "5:1: warning"}},
    {"2147483648 DATA 1\n2147483647 DATA 2\n", "2147483647 DATA 2\n", "\2", {"1:1: warning"}},
    // the line ends of every system; a byte 0x1A ends the program
    {"10 PRINT\r20 DATA 1\r30 DATA 2", "20 DATA 1\n30 DATA 2\n", "\1\2", {}},
    {"10 DATA 1\r\n\x1a"
     "20 DATA 2\n",
     "10 DATA 1\r\n",
     "\1",
     {}},
};

TEST(DataLines, WritesTheProgramsDataStatements) {
    for (const ProgramCase& c : program_cases) {
        const Written w = written(c.program);
        EXPECT_EQ(w.data.listing, c.listing) << '"' << c.program << '"';
        EXPECT_EQ(w.findings, c.findings) << '"' << c.program << '"';
        const testing::Outcome outcome = converted(w.data.listing);
        EXPECT_EQ(outcome.status, 0) << '"' << c.program << '"';
        EXPECT_EQ(outcome.file, c.bytes) << '"' << c.program << '"';
        EXPECT_EQ(w.data.totals.bytes, c.bytes.size()) << '"' << c.program << '"';
    }
}

// The notes say where each DATA statement went; the warnings, what BASIC does with the lines.
TEST(DataLines, SaysWhatItDid) {
    EXPECT_EQ(written("100 POKE 1,2: DATA 3,4 : DATA 5\n0 DATA 1\n", true).findings,
              (Findings{"1:15: note: this `DATA` follows another statement on its line: it is "
                        "taken from here as a line of its own, line 100",
                        "1:26: note: this `DATA` follows another on its line: its values are "
                        "written after those before it, in the one line 100",
                        "2:1: warning: line 0 comes after line 100 in the file: BASIC keeps its "
                        "lines in the order of their numbers, so the `DATA` of line 0 are read "
                        "before those of line 100",
                        "2:1: note: quorbel numbers lines from 1, so line 0 is written as line "
                        "1"}));
    EXPECT_EQ(written("10 DATA 1\n10 PRINT\n0010\tDATA 2\nREM\n", true).findings,
              (Findings{"2:1: warning: line 10 is given again: BASIC keeps the last line of a "
                        "number alone, so the `DATA` of line 10 in line 1 of the file are not read",
                        "3:6: note: quorbel reads this line otherwise than BASIC: it is written as "
                        "`10 DATA` and its values",
                        "4:1: warning: the line has no line number, so it is no line of the "
                        "program: it is left out"}));
}

// A listing line holds 499 bytes at most: longer lines' values go on under the next numbers, and
// a value whose text alone would not fit is written in decimal.
TEST(DataLines, KeepsEveryListingLineWhole) {
    std::string values;
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        values += std::to_string(i % 200) + ",";
        bytes += static_cast<char>(i % 200);
    }
    const std::string padded_one = std::string(600, '0') + "1";
    const struct {
        std::string program;
        std::string bytes;
        std::size_t listing_lines;
        std::string last_line;  // of the listing
    } cases[] = {
        {"10 DATA " + values + "\n11 DATA 7\n", bytes + "\7", 3, "12 DATA 7"},
        {"10 PRINT:DATA " + values + ":DATA 7\n20 DATA 8\n", bytes + "\7\10", 3, "20 DATA 8"},
        {"10 DATA " + padded_one + ",2\n", "\1\2", 1, "10 DATA 1,2"},
        {"10 DATA 1:DATA " + padded_one + "\n", "\1\1", 1, "10 DATA 1,1"},
    };
    for (const auto& c : cases) {
        const Written w = written(c.program);
        const testing::Outcome outcome = converted(w.data.listing);
        EXPECT_EQ(outcome.status, 0) << outcome.standard_output;
        EXPECT_EQ(outcome.file, c.bytes);
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; (end = w.data.listing.find('\n', at)) != std::string::npos;
             at = end + 1) {
            lines.push_back(w.data.listing.substr(at, end - at));
            EXPECT_LE(lines.back().size(), 499U);
        }
        EXPECT_EQ(lines.size(), c.listing_lines) << w.data.listing;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.last_line);
        EXPECT_EQ(w.data.totals.errors, 0U);
    }

    // With no line number left for the rest, it is not written, which is an error.
    const Written w = written("2147483647 DATA " + values + "\n", true);
    EXPECT_EQ(w.data.totals.errors, 1U);
    ASSERT_EQ(w.findings.size(), 2U);
    EXPECT_NE(w.findings[1].find(": error: no line number up to 2147483647 is left"),
              std::string::npos);
    const testing::Outcome outcome = converted(w.data.listing);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.file, bytes.substr(0, static_cast<std::size_t>(w.data.totals.bytes)));
    EXPECT_LT(w.data.totals.bytes, bytes.size());
}

// What a program gives is a listing that gives the same: written again, it is written as it is.
TEST(DataLines, ItsListingIsWrittenAsItIs) {
    for (const ProgramCase& c : program_cases) {
        const Written again = written(c.listing);
        EXPECT_EQ(again.data.listing, c.listing) << '"' << c.program << '"';
    }
}

// A program without DATA gives an empty listing, which is worth a warning: the bytes a user
// meant to convert are not there.
TEST(DataLines, WarnsOfAProgramWithoutData) {
    EXPECT_EQ(written("10 PRINT \"HELLO\"\r\n20 GOTO 10\r\n", true).findings,
              Findings{"3:1: warning: the program holds no `DATA` statement that BASIC reads, so "
                       "the listing is empty"});
    EXPECT_EQ(written("", true).findings.size(), 1U);
    EXPECT_EQ(written("10 DATA\n", true).findings.size(), 1U);  // no value, but a statement
}

TEST(DataLines, CountsTheProgramsLines) {
    EXPECT_EQ(written("").data.totals.lines, 0U);
    EXPECT_EQ(written("10 PRINT\n\n20 DATA 1,2").data.totals.lines, 3U);
    EXPECT_EQ(written("10 PRINT\r\n20 DATA 1,2\r\n").data.totals.lines, 2U);
    EXPECT_EQ(written("10 DATA 300\n").data.totals.warnings, 1U);
}

}  // namespace
}  // namespace quorbel
