#include "driver/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "tests/scripted_streams.h"

namespace quorbel {
namespace {

using testing::chunks_of;
using testing::fails_with;
using testing::Read;
using testing::ScriptedSource;

enum class Source { file, terminal };

// The lines read until the end, each as its buffer holds it up to the NUL placed after it
// (so a NUL inside shows too), and then "<end>" or "<failed: errno>".
std::vector<std::string> lines_of(std::vector<Read> script, Source kind = Source::file) {
    ScriptedSource source(std::move(script));
    LineReader reader(source, kind == Source::terminal);
    std::vector<std::string> lines;
    char line[line_buffer_size];
    for (;;) {
        // Unwritten bytes keep this filler, so the last NUL is the one placed after the line.
        std::memset(line, 0x7f, sizeof line);
        switch (reader.read_line(line)) {
            case LineResult::line: {
                std::size_t length = max_line_length;
                while (line[length] != '\0') {
                    --length;
                }
                lines.emplace_back(line, length);
                break;
            }
            case LineResult::ended:
                lines.emplace_back("<end>");
                return lines;
            case LineResult::failed:
                lines.push_back("<failed: " + std::to_string(reader.error()) + ">");
                return lines;
        }
    }
}

using Lines = std::vector<std::string>;

TEST(LineReader, FramesLines) {
    EXPECT_EQ(lines_of({{"10 DATA 1\n20 DATA 2\n"}}),
              (Lines{"10 DATA 1\n", "20 DATA 2\n", "<end>"}));
    EXPECT_EQ(lines_of({{"a\n\nb"}}), (Lines{"a\n", "\n", "b", "<end>"}));
    EXPECT_EQ(lines_of({}), (Lines{"<end>"}));
    EXPECT_EQ(lines_of({{"a\n"}, {""}, {"never read\n"}}), (Lines{"a\n", "<end>"}));
    EXPECT_EQ(lines_of({{"ab"}, {"c\nd"}, {"e\n"}}), (Lines{"abc\n", "de\n", "<end>"}));
}

TEST(LineReader, ConvertsCarriageReturnLineFeed) {
    const Lines crlf = {"10 DATA 1\n", "20\rDATA\n", "\r", "<end>"};
    EXPECT_EQ(lines_of({{"10 DATA 1\r\n20\rDATA\r\n\r"}}), crlf);
    // The CR ends one read and the LF starts the next.
    EXPECT_EQ(lines_of({{"10 DATA 1\r"}, {"\n20\rDATA\r"}, {"\n\r"}}), crlf);
    EXPECT_EQ(lines_of({{"\r\r\n"}}), (Lines{"\r\n", "<end>"}));
    EXPECT_EQ(lines_of({{"\r"}, {"\r"}, {"\n"}}), (Lines{"\r\n", "<end>"}));
    EXPECT_EQ(lines_of({{"\n\r"}, {"x\n"}}), (Lines{"\n", "\rx\n", "<end>"}));
}

TEST(LineReader, EndOfInputByteFromAFile) {
    const Lines two_lines = {"10 DATA 1\n", "20 DATA 2\n", "<end>"};
    EXPECT_EQ(lines_of({{"10 DATA 1\n20 DATA 2\n\x1a\n30 DATA 3\n"}}), two_lines);
    EXPECT_EQ(lines_of({{"10 DATA 1\n20 DATA 2\n"}, {"\x1a"}, {"30 DATA 3\n"}}), two_lines);
    EXPECT_EQ(lines_of({{"10 DATA 1\n20 DATA 2\x1a\n30 DATA 3\n"}}),
              (Lines{"10 DATA 1\n", "20 DATA 2", "<end>"}));
    // A CR before the 0x1A is a lone CR, and is kept.
    EXPECT_EQ(lines_of({{"1\r"}, {"\x1a\n"}}), (Lines{"1\r", "<end>"}));
}

TEST(LineReader, EndOfInputByteFromATerminal) {
    // After other text it drops the rest of its chunk, and the next chunk continues the line.
    EXPECT_EQ(lines_of({{"20 DATA 2\x1a\n"}, {"30 DATA 3\n"}, {"\x1a\n"}, {"40 DATA 4\n"}},
                       Source::terminal),
              (Lines{"20 DATA 230 DATA 3\n", "<end>"}));
    // Opening a chunk, it ends the input, and gathered text forms a last line.
    EXPECT_EQ(lines_of({{"1 DATA 1\x1a"}, {"\x1a"}, {"2 DATA 2\n"}}, Source::terminal),
              (Lines{"1 DATA 1", "<end>"}));
    EXPECT_EQ(lines_of({{"a\n"}, {""}, {"b\n"}}, Source::terminal), (Lines{"a\n", "<end>"}));
}

// A CR directly followed by a 0x1A is a lone CR, even when the LF comes in the next chunk.
TEST(LineReader, EndOfInputByteAfterCarriageReturnFromATerminal) {
    EXPECT_EQ(lines_of({{"1\r\x1a"}, {"\n"}}, Source::terminal), (Lines{"1\r\n", "<end>"}));
    EXPECT_EQ(lines_of({{"1\r\x1ax"}, {"\n"}}, Source::terminal), (Lines{"1\r\n", "<end>"}));
    EXPECT_EQ(lines_of({{"1\r"}, {"\x1a"}, {"\n"}}, Source::terminal), (Lines{"1\r", "<end>"}));
    EXPECT_EQ(lines_of({{"1\r"}, {"\n\x1a"}, {"2\n"}}, Source::terminal),
              (Lines{"1\n", "2\n", "<end>"}));
}

TEST(LineReader, SplitsLongLines) {
    const std::string long_text(600, 'x');
    EXPECT_EQ(lines_of(chunks_of(long_text + "\n", 512)),
              (Lines{long_text.substr(0, 499), long_text.substr(499) + "\n", "<end>"}));
    // A line of exactly 499 bytes is whole, and its LF arrives as a line of its own.
    const std::string full(499, 'y');
    EXPECT_EQ(lines_of({{full + "\n"}}), (Lines{full, "\n", "<end>"}));
    EXPECT_EQ(lines_of({{std::string(498, 'y') + "\n"}}),
              (Lines{std::string(498, 'y') + "\n", "<end>"}));
    // The limit counts bytes after the conversion of CR LF.
    EXPECT_EQ(lines_of(chunks_of(std::string(498, 'z') + "\r\n", 499)),
              (Lines{std::string(498, 'z') + "\n", "<end>"}));
}

TEST(LineReader, KeepsNulBytesInTheLine) {
    EXPECT_EQ(lines_of({{std::string("1 DATA 1\0,2\n", 12)}}),
              (Lines{std::string("1 DATA 1\0,2\n", 12), "<end>"}));
}

TEST(LineReader, FailedReadDropsTheLineBeingGathered) {
    EXPECT_EQ(lines_of({{"10 DATA 1\n20 DA"}, fails_with(EIO), {"TA 2\n"}}),
              (Lines{"10 DATA 1\n", "<failed: " + std::to_string(EIO) + ">"}));
    EXPECT_EQ(lines_of({{"10 DATA 1\n"}, fails_with(EISDIR)}),
              (Lines{"10 DATA 1\n", "<failed: " + std::to_string(EISDIR) + ">"}));
    EXPECT_EQ(lines_of({{"10 DATA 1\r"}, fails_with(EIO)}),
              (Lines{"<failed: " + std::to_string(EIO) + ">"}));
}

TEST(LineReader, RetriesAnInterruptedRead) {
    EXPECT_EQ(lines_of({{"10 DA"}, fails_with(EINTR), {"TA 1\n"}}),
              (Lines{"10 DATA 1\n", "<end>"}));
}

TEST(LineReader, ReadsNothingPastTheLineOrTheEnd) {
    ScriptedSource source({{"1 DATA 1\n"}, {"2 DATA 2\n"}});
    LineReader reader(source, true);
    char line[line_buffer_size];
    ASSERT_EQ(reader.read_line(line), LineResult::line);
    EXPECT_EQ(source.reads(), 1);
    ASSERT_EQ(reader.read_line(line), LineResult::line);
    ASSERT_EQ(reader.read_line(line), LineResult::ended);
    ASSERT_EQ(reader.read_line(line), LineResult::ended);
    EXPECT_EQ(source.reads(), 3);
}

TEST(LineReader, ByteAtATimeMatchesOneRead) {
    const std::string input = "10 DATA 1\r\n\r\n20\rDATA 2\r\r\n" + std::string(700, '3') +
                              "\r\n4\x1a"
                              "5\n";
    EXPECT_EQ(lines_of(chunks_of(input, 1)), lines_of(chunks_of(input, 512)));
    EXPECT_EQ(lines_of(chunks_of(input, 7)), lines_of(chunks_of(input, 512)));
}

}  // namespace
}  // namespace quorbel
