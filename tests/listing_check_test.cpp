/*
 * Runs check_listing over listings held in memory and compares what it reports, as exact text,
 * with what is expected. Most cases go through `check`, which feeds a listing in reads of a chosen
 * size and returns the findings in the order they came, together with the totals. The tests of
 * failed reads, terminals and file names build the source and the sink themselves, since they
 * script single reads or pass other arguments. Findings are compared as whole lists, so a changed
 * word, column or order fails a case, as does one finding too many. Each run has its own source
 * and sink, so no case depends on the one before it.
 */
#include "checker/listing_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/scripted_streams.h"

namespace quorbel {
namespace {

using testing::chunks_of;
using testing::ScriptedSource;

using Findings = std::vector<std::string>;

// Each finding as "LINE:COLUMN: error|warning: MESSAGE".
class CollectingSink final : public FindingSink {
  public:
    // check_listing calls this during its run, once for each finding, so the order of the list is
    // the order of reporting.
    void report(const Finding& finding) override {
        std::string line = format_finding("", finding);
        // With an empty file name the formatted text still has one character before the line
        // number and one after the message. This erase and the pop_back below cut them off, so an
        // expected text can start at the line number and end with the last word. Both rely on the
        // text not being empty.
        line.erase(0, 1);
        line.pop_back();
        findings.push_back(line);
    }
    // Stays readable after the run, because the tests own the sink and pass it by reference.
    Findings findings;
};

// Findings and totals of the same run, so that a test can compare one with the other, as the
// whole-program test does.
struct Checked {
    Findings findings;
    CheckTotals totals;
};

// The default of 512 lets a short listing arrive in one read, while the longest ones here, of
// about 1000 bytes, still cross from one read to the next. A read size of 1 puts a boundary after
// each byte.
Checked check(const std::string& input, std::size_t read_size = 512) {
    ScriptedSource source(chunks_of(input, read_size));
    CollectingSink sink;
    // The kind matters for a byte 0x1A: read as a file or a pipe, the input is read on after it
    // and what follows is reported. As a terminal, a 0x1A opening a read would end the input in
    // silence, and 1-byte reads would make each 0x1A open one.
    const CheckTotals totals = check_listing(source, SourceKind::file_or_pipe, sink);
    return {sink.findings, totals};
}

// A listing and the complete list of findings it must give, in order. An empty list is an
// expectation too: the listing must pass without a finding.
struct CheckCase {
    std::string listing;
    Findings findings;
};

// What each finding says, and the listing just on the other side of it, which gets none.
const std::string ends = ": the value list ends here, and the rest of the line gives no bytes";

// Must stay below `ends`: objects at namespace scope in one file are initialised in order of
// definition, and the entries join that string at start-up. Listings with a NUL byte pass their
// length, 13 for `10 DATA 1`, the NUL, `,2` and the LF, because a plain literal would be cut at
// the NUL. Some literals are split after an escape, since `\x1a` followed by `20` would be read as
// one longer hexadecimal escape and `\0` followed by `10` as the octal escape `\010`. Columns
// count from 1, so the first value after `10 DATA ` is at column 9.
const CheckCase check_cases[] = {
    // a leading 0 whose octal reading is not the decimal one
    {"10 DATA 092,087,233\n",
     {"1:9: warning: `092` is read as 0 and then 92: a leading 0 makes an octal number, which "
      "stops before an 8 or a 9; write 92",
      "1:13: warning: `087` is read as 0 and then 87: a leading 0 makes an octal number, which "
      "stops before an 8 or a 9; write 87"}},
    {"10 DATA 057\n",
     {"1:9: warning: `057` is read as 47: a leading 0 makes an octal number; write 57, or 47 if "
      "the octal value is meant"}},
    {"10 DATA 08\n",
     {"1:9: warning: `08` is read as 0 and then 8: a leading 0 makes an octal number, which "
      "stops before an 8 or a 9; write 8"}},
    {"10 DATA +010\n",
     {"1:9: warning: `+010` is read as 8: a leading 0 makes an octal number; write 10, or 8 if "
      "the octal value is meant"}},
    {"10 DATA 0300\n", {"1:9: warning: `0300` is read as 192: a leading 0 makes an octal number"}},
    {"10 DATA 0999\n",
     {"1:9: warning: `0999` is read as 0 and then 999: a leading 0 makes an octal number, which "
      "stops before an 8 or a 9",
      "1:10: warning: `999` is above 255" + ends}},
    {"10 DATA 007,0,00,-0,-00,0x0F,0X10\n", {}},
    {"10 DATA 017,0377\n",
     {"1:9: warning: `017` is read as 15: a leading 0 makes an octal number; write 17, or 15 if "
      "the octal value is meant",
      "1:13: warning: `0377` is read as 255: a leading 0 makes an octal number"}},
    {"10 DATA 00x1F\n", {"1:11: warning: the word `x1F` is no number" + ends}},
    // a value list that ends before the end of its line, for each reason
    {"10 DATA 1,300,2\n", {"1:11: warning: `300` is above 255" + ends}},
    {"10 DATA 1,0400,0x100\n", {"1:11: warning: `0400` (256) is above 255" + ends}},
    {"10 DATA 255,0xFF\n", {}},
    {"10 DATA 0,-1,12\n", {"1:11: warning: `-1` is negative" + ends + "; a value is 0 to 255"}},
    {"10 DATA -11.23\n", {"1:9: warning: `-11` is negative" + ends + "; a value is 0 to 255"}},
    {"10 DATA 99999999999,1\n",
     {"1:9: warning: `99999999999` is too large" + ends + "; a value is 0 to 255"}},
    {"10 DATA 0,,5\n", {"1:11: warning: a second comma leaves an empty entry" + ends}},
    {"10 DATA 1, ,5\n", {"1:12: warning: a second comma leaves an empty entry" + ends}},
    {"10 DATA 1,\t,5\n", {"1:12: warning: a second comma leaves an empty entry" + ends}},
    {"10 DATA 0,5,\n", {}},
    {"10 DATA ,5\n", {"1:9: warning: a comma stands before the first value" + ends}},
    {"10 DATA 1.5\n",
     {"1:10: warning: a decimal point, `.5`, is no part of a number" + ends +
      "; values are whole numbers"}},
    {"10 DATA 1\t,2\n",
     {"1:10: warning: a tab before a comma" + ends +
      "; write a space or nothing before the comma"}},
    {"10 DATA 1 \r,2\n",
     {"1:11: warning: a carriage return before a comma" + ends +
      "; write a space or nothing before the comma"}},
    {"10 DATA 1 ,2,\t3, 4\n", {}},
    {"10 DATA &h55,&H8B\n",
     {"1:9: warning: `&h55` is no number" + ends + "; write hexadecimal as 0x55"}},
    {"10 DATA $FF\n", {"1:9: warning: `$FF` is no number" + ends + "; write hexadecimal as 0xFF"}},
    {"10 DATA &H1FF\n",
     {"1:9: warning: `&H1FF` is no number" + ends +
      "; its value is above 255, and would end the list in any form"}},
    {"10 DATA $FFFFFFFFFF\n",
     {"1:9: warning: `$FFFFFFFFFF` is no number" + ends +
      "; its value is above 255, and would end the list in any form"}},
    {"10 DATA &HG\n", {"1:9: warning: `&HG` is no number" + ends + "; write hexadecimal with 0x"}},
    {"10 DATA &O17,&o377\n",
     {"1:9: warning: `&O17` is no number" + ends + "; write its value, 15"}},
    {"10 DATA &O777\n",
     {"1:9: warning: `&O777` is no number" + ends +
      "; its value is above 255, and would end the list in any form"}},
    {"10 DATA &O8\n",
     {"1:9: warning: `&O8` is no number" + ends + "; write octal with a leading 0"}},
    {"10 DATA &O\n", {"1:9: warning: `&O` is no number" + ends + "; write octal with a leading 0"}},
    {"10 DATA 1,A,2\n", {"1:11: warning: the word `A` is no number" + ends}},
    {"10 DATA 1e3\n", {"1:10: warning: the word `e3` is no number" + ends}},
    {"10 DATA 1 rem x\n",
     {"1:11: warning: `rem` is no number" + ends + "; write `:` before a comment"}},
    {"10 DATA 1;2\n", {"1:10: warning: `;2` is no number" + ends}},
    {"10 DATA \"AB\"\n", {"1:9: warning: `\"AB\"` is no number" + ends}},
    {"10 DATA 1,\x80\n", {"1:11: warning: `\\x80` is no number" + ends}},
    {"10 DATA 1,0x,2\n", {"1:11: warning: `0x` is no number" + ends}},
    // comments and a second statement
    {"10 data 162,33 : rem lda #$21\n", {}},
    {"10 DATA 1 ' one\n", {}},
    {"10 DATA 1,2:DATA 3\n",
     {"1:13: warning: quorbel reads one statement per line, so this second `DATA` gives no bytes; "
      "give it a line of its own"}},
    {"10 DATA 1,2 :  data 3\n",
     {"1:16: warning: quorbel reads one statement per line, so this second `DATA` gives no bytes; "
      "give it a line of its own"}},
    {"10 DATA 1 : REM DATA 3\n", {}},
    // a keyword line with no value
    {"10 DATA\n", {"1:4: warning: `DATA` has no value: this line gives no bytes"}},
    {"10   data : rem\n", {"1:6: warning: `DATA` has no value: this line gives no bytes"}},
    {"10 DATA ' none\n", {"1:4: warning: `DATA` has no value: this line gives no bytes"}},
    {"10 DATA \t \n", {"1:4: warning: `DATA` has no value: this line gives no bytes"}},
    {"10 DATA 0\n", {}},
    // NUL bytes
    {std::string("10 DATA 1\0,2\n", 13),
     {"1:10: warning: a NUL byte ends the line for quorbel: the text after it, `,2`, is never "
      "read; remove the NUL byte"}},
    {std::string("10 DATA 1\0 \0\n20 DATA 2\0", 23), {}},
    {std::string("\0"
                 "10 DATA 1\n",
                 11),
     {"1:1: warning: a NUL byte ends the line for quorbel: the text after it, `10 DATA 1`, is "
      "never read; remove the NUL byte"}},
    // the byte 0x1A
    {"10 DATA 1\n\x1a"
     "20 DATA 2\n",
     {"2:1: warning: a byte 0x1A ends the input here: quorbel never reads what follows it; "
      "remove the byte 0x1A"}},
    {"10 DATA 1,\x1a"
     "2\n",
     {"1:11: warning: a byte 0x1A ends the input here: quorbel never reads what follows it; "
      "remove the byte 0x1A"}},
    {"10 DATA 1\r\n\x1a\x1a\x1a\x1a", {}},
    {std::string("10 DATA 1\x1a\r\n\0\0 \x1a", 16), {}},
    // the numbering rule
    {"0 DATA 1\n",
     {"1:1: error: line number `0` is not above 0: quorbel stops here with status 2; the first "
      "line number must be at least 1"}},
    {"1 DATA 1\n", {}},
    {"DATA 1\n",
     {"1:1: error: the line has no line number: quorbel stops here with status 2; the first "
      "line number must be at least 1"}},
    {"10 DATA 1\n  , DATA 2\n",
     {"2:3: error: the line has no line number: quorbel stops here with status 2; number the "
      "line above 10"}},
    {"10 DATA 1\n10 DATA 2\n",
     {"2:1: error: line number `10` is not greater than 10, the line number before it: quorbel "
      "stops here with status 2; number the line above 10"}},
    {"10 DATA 1\n 5 DATA 2\n20 DATA 3\n",
     {"2:2: error: line number `5` is not greater than 10, the line number before it: quorbel "
      "stops here with status 2; number the line above 10"}},
    {"10 DATA 1\n0x8 DATA 2\n",
     {"2:1: error: line number `0x8` (8) is not greater than 10, the line number before it: "
      "quorbel stops here with status 2; number the line above 10"}},
    {"-5 DATA 1\n",
     {"1:1: error: line number `-5` is negative: quorbel stops here with status 2; line numbers "
      "are 1 to 2147483647"}},
    {"2147483648 DATA 1\n",
     {"1:1: error: line number `2147483648` is above 2147483647, which quorbel counts as "
      "negative: quorbel stops here with status 2"}},
    {"2147483647 DATA 1\n", {}},
    {"99999999999 DATA 1\n",
     {"1:1: error: line number `99999999999` is too large: quorbel stops here with status 2; "
      "line numbers go up to 2147483647"}},
    {"0010 DATA 1\n0080 DATA 2\n",
     {"2:1: error: line number `0080` is not greater than 8, the line number before it: quorbel "
      "stops here with status 2; number the line above 8; a leading 0 makes an octal number, so "
      "`0080` is read as line 0"}},
    // the keyword
    {"10 PRINT 1\n",
     {"1:4: error: `PRINT` stands where `DATA` should, after line number `10`: quorbel stops "
      "here with status 3",
      "1:4: note: this looks like a whole BASIC program: `quorbel-check --data-lines - | quorbel "
      "out.bin` converts its `DATA` statements"}},
    {"10\tDATA 1\n",
     {"1:3: error: a tab stands between line number `10` and `DATA`, where only spaces may: "
      "quorbel stops here with status 3"}},
    {"10\rDATA 1\n",
     {"1:3: error: a carriage return stands between line number `10` and `DATA`, where only "
      "spaces may: quorbel stops here with status 3"}},
    {"10 \n",
     {"1:4: error: line number `10` has no `DATA` after it: quorbel stops here with status 3"}},
    {"0x10DATA 1\n",
     {"1:7: error: `TA` stands where `DATA` should, after line number `0x10DA` (4314): quorbel "
      "stops here with status 3"}},
    {"0108 DATA 1\n",
     {"1:4: error: `8` stands where `DATA` should, after line number `0108`: quorbel stops here "
      "with status 3; a leading 0 makes an octal number, so `0108` is read as line 8"}},
    {"10DATA1,2\n20 \n\n  20 data 3\n30 DATA 4\n",
     {"2:4: error: line number `20` has no `DATA` after it: quorbel stops here with status 3"}},
    // CR LF: the CR is in the file, and past the columns
    {"10 DATA 1\r\n20 DATA 092\r\n5 DATA 3\r\n",
     {"2:9: warning: `092` is read as 0 and then 92: a leading 0 makes an octal number, which "
      "stops before an 8 or a 9; write 92",
      "3:1: error: line number `5` is not greater than 20, the line number before it: quorbel "
      "stops here with status 2; number the line above 20"}},
    // a lone CR is whitespace inside the line; a statement after one tells of lines ended so
    {"10 DATA 1\r20 DATA 2\n",
     {"1:10: warning: a carriage return alone does not end a line, so quorbel reads `20 DATA 2` "
      "after it as part of this line, where `20` becomes the byte 0x14 and the rest gives no "
      "bytes; files from some older systems end their lines so: convert the line ends to LF or "
      "CR LF",
      "1:14: warning: the word `DATA` is no number" + ends}},
    {"10 DATA 1,2\r20 DATA 3\r30 DATA 4\r",
     {"1:12: warning: a carriage return alone does not end a line, so quorbel reads `20 DATA 3` "
      "after it as part of this line, where `20` becomes the byte 0x14 and the rest gives no "
      "bytes; files from some older systems end their lines so: convert the line ends to LF or "
      "CR LF",
      "1:16: warning: the word `DATA` is no number" + ends}},
    {"10\r20 DATA 1\n",
     {"1:3: error: a carriage return stands where `DATA` should, after line number `10`: quorbel "
      "stops here with status 3",
      "1:3: warning: a carriage return alone does not end a line, so quorbel reads `20 DATA 1` "
      "after it as part of this line, where it gives no bytes; files from some older systems end "
      "their lines so: convert the line ends to LF or CR LF"}},
    {"10 DATA 1\r255 DATA 2\n",
     {"1:10: warning: a carriage return alone does not end a line, so quorbel reads `255 DATA 2` "
      "after it as part of this line, where `255` becomes the byte 0xFF and the rest gives no "
      "bytes; files from some older systems end their lines so: convert the line ends to LF or CR "
      "LF",
      "1:15: warning: the word `DATA` is no number" + ends}},
    {"10 DATA 1\r300 DATA 2\n",
     {"1:10: warning: a carriage return alone does not end a line, so quorbel reads `300 DATA 2` "
      "after it as part of this line, where it gives no bytes; files from some older systems end "
      "their lines so: convert the line ends to LF or CR LF",
      "1:11: warning: `300` is above 255" + ends}},
    {"10 DATA 1 : REM\r20 DATA 2\n",
     {"1:16: warning: a carriage return alone does not end a line, so quorbel reads `20 DATA 2` "
      "after it as part of this line, where it gives no bytes; files from some older systems end "
      "their lines so: convert the line ends to LF or CR LF"}},
    {"10 DATA 1 \r 2\r\n", {}},
    {"10 DATA 1\r20\n", {}},
};

// Lines longer than 499 bytes: the columns run on through the pieces quorbel reads as lines.
TEST(CheckListing, ReportsTheRestOfALongLine) {
    // 250 times `1,` is 500 bytes, so with the 8 bytes of `10 DATA ` before it the line is 508
    // bytes long. The first 499 bytes end with a `1` at column 499, and the piece after them opens
    // with the comma at column 500. A comma is no line number, hence the error there.
    std::string ones;
    for (int i = 0; i < 250; ++i) {
        ones += "1,";
    }
    EXPECT_EQ(
        check("10 DATA " + ones + "\n").findings,
        (Findings{"1:500: error: the line is longer than 499 bytes, and quorbel reads it from "
                  "column 500 on as a line of its own: the line has no line number: quorbel "
                  "stops here with status 2; number the line above 10; keep each line "
                  "within 499 bytes"}));
    // 9 bytes of statement and 490 spaces make exactly 499 bytes, so whatever is appended starts
    // at column 500, in the next piece.
    const std::string padded = "10 DATA 1" + std::string(490, ' ');
    // The second piece has a valid number above 10, so the long line is only a warning. Columns go
    // on from the start of the whole line: `092` is 8 bytes into the piece that begins at column
    // 500, which gives 508.
    EXPECT_EQ(check(padded + "20 DATA 092\n").findings,
              (Findings{"1:500: warning: the line is longer than 499 bytes, and quorbel reads it "
                        "from column 500 on as a line of its own, line 20; keep each line within "
                        "499 bytes",
                        "1:508: warning: `092` is read as 0 and then 92: a leading 0 makes an "
                        "octal number, which stops before an 8 or a 9; write 92"}));
    EXPECT_EQ(
        check(padded + std::string(499, ' ') + "5 DATA 2\n30 DATA 3\n5 DATA 4").findings,
        (Findings{"1:999: error: the line is longer than 499 bytes, and quorbel reads it from "
                  "column 999 on as a line of its own: line number `5` is not greater than "
                  "10, the line number before it: quorbel stops here with status 2; number "
                  "the line above 10; keep each line within 499 bytes",
                  "3:1: error: line number `5` is not greater than 30, the line number "
                  "before it; number the line above 30"}));
    // The rest is blank, and a line of 499 bytes and its LF is no long line either.
    EXPECT_EQ(check(padded + "    \t\n").findings, Findings{});
    EXPECT_EQ(check(padded + "\n20 DATA 1\n").findings, Findings{});
    // The CR is the byte at column 500 here, and still the line gets no finding: 499 bytes of text
    // may end in CR LF as well as in LF.
    EXPECT_EQ(check(padded + "\r\n20 DATA 1\n").findings, Findings{});
}

// The expected totals of one listing. Errors and warnings are counted apart, because an error
// stops the byte count while a warning does not.
struct TotalsCase {
    std::string listing;
    // Lines of the file, blank ones included, and a last line without an LF counts as well.
    std::uint64_t lines;
    std::uint64_t bytes;
    std::uint64_t errors;
    std::uint64_t warnings;
};

// The bytes are those quorbel writes: the values of the lines before the first error.
TEST(CheckListing, CountsLinesBytesAndFindings) {
    const TotalsCase cases[] = {
        {"", 0, 0, 0, 0},
        {"\n", 1, 0, 0, 0},
        {"10 DATA 1,2\n20 DATA 3", 2, 3, 0, 0},
        {"10 DATA 1,2\n5 DATA 3\n20 DATA 4,5\n3 DATA 6\n", 4, 2, 2, 0},
        {"10 DATA 092,1\n20 DATA 300\n", 2, 3, 0, 2},
        {"10 DATA 1\n\x1a"
         "20 DATA 2\n",
         1, 1, 0, 1},
        {"10 DATA 1\r\n\r\n" + std::string(600, ' ') + "\n", 3, 1, 0, 0},
    };
    for (const TotalsCase& c : cases) {
        const CheckTotals totals = check(c.listing).totals;
        EXPECT_EQ(totals.lines, c.lines) << '"' << c.listing << '"';
        EXPECT_EQ(totals.bytes, c.bytes) << '"' << c.listing << '"';
        EXPECT_EQ(totals.errors, c.errors) << '"' << c.listing << '"';
        EXPECT_EQ(totals.warnings, c.warnings) << '"' << c.listing << '"';
        // Reaching the end of the input must not look like a failed read.
        EXPECT_FALSE(totals.read_error) << '"' << c.listing << '"';
    }
}

TEST(CheckListing, StopsAtAFailedRead) {
    ScriptedSource source({{"10 DATA 092\n20 DA"}, testing::fails_with(EIO), {"TA 2\n"}});
    CollectingSink sink;
    const CheckTotals totals = check_listing(source, SourceKind::file_or_pipe, sink);
    // The system's error is handed back in the totals and is not reported as a finding about the
    // listing.
    EXPECT_EQ(totals.read_error, SystemError(EIO));
    // Only the complete line before the failure counts: `092` is read as 0 and then 92, two bytes.
    EXPECT_EQ(totals.bytes, 2U);
    // The one finding is the warning about `092`. The unfinished `20 DA` must not be judged, or it
    // would bring an error about a missing `DATA`.
    EXPECT_EQ(sink.findings.size(), 1U);
}

// A file or a pipe is read on after a 0x1A; a terminal is framed as quorbel frames it, where a
// 0x1A opening a read ends the input, and is never read past that end.
TEST(CheckListing, ReadsOnAfterTheEndOnlyFromAFileOrAPipe) {
    // The 0x1A is alone in its read, so it opens that read. This is the position in which a
    // terminal and a file are treated differently.
    const std::vector<testing::Read> script = {{"10 DATA 1\n"}, {"\x1a"}, {"20 DATA 2\n"}};
    for (const bool terminal : {false, true}) {
        ScriptedSource source(script);
        CollectingSink sink;
        const CheckTotals totals =
            check_listing(source, terminal ? SourceKind::terminal : SourceKind::file_or_pipe, sink);
        EXPECT_EQ(totals.bytes, 1U);
        // On a terminal the third read must not be asked for, as it would wait for more typing
        // after the user had ended the input.
        EXPECT_EQ(source.reads(), terminal ? 2 : 3);
        // The one finding from a file or a pipe is about the text that follows the 0x1A. On a
        // terminal that text is not read, so there is nothing to report.
        EXPECT_EQ(sink.findings.size(), terminal ? 0U : 1U);
    }
    ScriptedSource typed({{"10 DATA 1,\x1a"}, {"2\n"}, {"\x1a"}, {"20 DATA 3\n"}});
    CollectingSink sink;
    EXPECT_EQ(check_listing(typed, SourceKind::terminal, sink).bytes, 2U);
    EXPECT_EQ(sink.findings, Findings{});
    EXPECT_EQ(typed.reads(), 3);
}

// quorbel stops at the first error and never meets the others, so only the first says so; the
// first BASIC statement where `DATA` should stand, whichever error it is, is followed by the
// note that shows how to convert a whole program's DATA statements, and the totals say that the
// listing is a whole program.
TEST(CheckListing, SaysOnlyAtTheFirstErrorThatQuorbelStops) {
    // The status digit is added in each case: 2 for an error in the line number, 3 for one in the
    // keyword.
    const std::string stops = ": quorbel stops here with status ";
    // The command has `-` and `out.bin` because `check` passes no file name.
    const std::string note =
        "note: this looks like a whole BASIC program: `quorbel-check --data-lines - | quorbel "
        "out.bin` converts its `DATA` statements";
    const CheckCase cases[] = {
        {"10 REM loader\n20 FOR I=0 TO 2\n30 READ A: POKE 49152+I,A\n40 NEXT\n50 DATA 1,2\n"
         "5 DATA 3\n",
         {"1:4: error: `REM` stands where `DATA` should, after line number `10`" + stops + "3",
          "1:4: " + note, "2:4: error: `FOR` stands where `DATA` should, after line number `20`",
          "3:4: error: `READ` stands where `DATA` should, after line number `30`",
          "4:4: error: `NEXT` stands where `DATA` should, after line number `40`",
          std::string("6:1: error: line number `5` is not greater than 50, the line number "
                      "before it; number the line above 50")}},
        {"0 DATA 1\n10\tDATA 2\n20\n30 ?\"HI\"\n40 ' end\n",
         {"1:1: error: line number `0` is not above 0" + stops +
              "2; the first line number must be at least 1",
          "2:3: error: a tab stands between line number `10` and `DATA`, where only spaces may",
          "3:3: error: line number `20` has no `DATA` after it",
          "4:4: error: `?\"HI\"` stands where `DATA` should, after line number `30`",
          "4:4: " + note, "5:4: error: `'` stands where `DATA` should, after line number `40`"}},
        // Not BASIC: the line number is no decimal one, or no statement follows it.
        {"0x10DATA 1\n20 = 1\n",
         {"1:7: error: `TA` stands where `DATA` should, after line number `0x10DA` (4314)" + stops +
              "3",
          "2:4: error: `=` stands where `DATA` should, after line number `20`"}},
    };
    for (const CheckCase& c : cases) {
        const Checked checked = check(c.listing);
        EXPECT_EQ(checked.findings, c.findings) << '"' << c.listing << '"';
        // Worked out from the expected findings, so a new case needs no field of its own for it.
        // The flag must be set exactly when the note is expected, and errors alone must leave it
        // unset, as in the last case.
        const bool noted =
            std::any_of(c.findings.begin(), c.findings.end(),
                        [&](const std::string& finding) { return finding.ends_with(note); });
        EXPECT_EQ(checked.totals.whole_program, noted) << '"' << c.listing << '"';
    }
}

// The note's command names the file as one word of a command line, and an output file beside it
// that is never the program itself.
TEST(CheckListing, NamesTheProgramInTheDataLinesCommand) {
    // The output name is the program's name with its last extension replaced by `.bin`. A dot in a
    // directory name, as in `dir.v2/loader`, or at the start of the file name, as in `.loader`,
    // begins no extension, so `.bin` is added there. `loader.bin` becomes `loader.bin.bin`,
    // because writing to the name itself would overwrite the program while it is being read. A
    // name that starts with `-` is put after `--` for quorbel-check, a space or an apostrophe
    // brings double quotes, and an empty name gives `-` for the input.
    const struct {
        std::string file_name;
        std::string command;
    } cases[] = {
        {"loader.bas", "quorbel-check --data-lines loader.bas | quorbel loader.bin"},
        {"dir.v2/loader", "quorbel-check --data-lines dir.v2/loader | quorbel dir.v2/loader.bin"},
        {"games/.loader", "quorbel-check --data-lines games/.loader | quorbel games/.loader.bin"},
        {"loader.bin", "quorbel-check --data-lines loader.bin | quorbel loader.bin.bin"},
        {"-x.bas", "quorbel-check --data-lines -- -x.bas | quorbel -x.bin"},
        {"my loader.bas",
         "quorbel-check --data-lines \"my loader.bas\" | quorbel \"my loader.bin\""},
        {"it's.bas", "quorbel-check --data-lines \"it's.bas\" | quorbel \"it's.bin\""},
        {"", "quorbel-check --data-lines - | quorbel out.bin"},
    };
    for (const auto& c : cases) {
        // One BASIC statement is enough to bring the note, and it gives two findings: the error
        // about `PRINT` and then the note with the command.
        ScriptedSource source(chunks_of("10 PRINT\n", 512));
        CollectingSink sink;
        (void)check_listing(source, SourceKind::file_or_pipe, sink, c.file_name);
        // An ASSERT and not an EXPECT, because the next check reads element 1, which a shorter
        // list does not have.
        ASSERT_EQ(sink.findings.size(), 2U);
        EXPECT_EQ(sink.findings[1], "1:4: note: this looks like a whole BASIC program: `" +
                                        c.command + "` converts its `DATA` statements")
            << c.file_name;
    }
}

// Runs the whole table twice, as the result must not depend on how the input is cut into reads.
TEST(CheckListing, ReportsEachFinding) {
    for (const CheckCase& c : check_cases) {
        EXPECT_EQ(check(c.listing).findings, c.findings) << '"' << c.listing << '"';
        // With reads of one byte a boundary falls inside each number and keyword, between CR and
        // LF, and on both sides of a NUL or a 0x1A, so anything the check must carry from one read
        // to the next is put to use. The findings must be the same, columns included.
        EXPECT_EQ(check(c.listing, 1).findings, c.findings)
            << '"' << c.listing << "\" in 1-byte reads";
    }
}

}  // namespace
}  // namespace quorbel
