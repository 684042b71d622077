#include "driver/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/scripted_streams.h"

namespace quorbel {
namespace {

using testing::chunks_of;
using testing::fails_with;
using testing::Read;
using testing::ScriptedSource;

enum class Source { file, terminal };

// One call of read_line: its result, and the line as its buffer holds it up to the NUL placed
// after it (so a NUL inside shows too), or "<end>", or "<failed: errno>". A reader that tells
// the length of its line must tell that one, and 0 after a call that gave none.
template <typename Reader>
std::pair<LineResult, std::string> read_one(Reader& reader) {
    char line[line_buffer_size];
    // Unwritten bytes keep this filler, so the last NUL is the one placed after the line.
    std::memset(line, 0x7f, sizeof line);
    const LineResult result = reader.read_line(line);
    std::size_t length = 0;
    if (result == LineResult::line) {
        length = max_line_length;
        while (line[length] != '\0') {
            --length;
        }
    }
    if constexpr (requires { reader.length(); }) {
        EXPECT_EQ(reader.length(), length);
    }
    switch (result) {
        case LineResult::line:
            return {result, std::string(line, length)};
        case LineResult::ended:
            return {result, "<end>"};
        case LineResult::failed:
            break;
    }
    return {result, "<failed: " + std::to_string(reader.error()) + ">"};
}

// The lines read until the end or the failure, and then "<end>" or "<failed: errno>".
std::vector<std::string> lines_of(std::vector<Read> script, Source kind = Source::file) {
    ScriptedSource source(std::move(script));
    LineReader reader(source, kind == Source::terminal);
    std::vector<std::string> lines;
    for (;;) {
        auto [result, text] = read_one(reader);
        lines.push_back(std::move(text));
        if (result != LineResult::line) {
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

TEST(LineReader, TellsTheLengthOfTheLineLastRead) {
    ScriptedSource source({{std::string("1 DATA 1\0,2\n\0\0", 14)}});
    LineReader reader(source, false);
    EXPECT_EQ(reader.length(), 0U);
    char line[line_buffer_size];
    ASSERT_EQ(reader.read_line(line), LineResult::line);
    EXPECT_EQ(reader.length(), 12U);
    ASSERT_EQ(reader.read_line(line), LineResult::line);
    EXPECT_EQ(reader.length(), 2U);
    ASSERT_EQ(reader.read_line(line), LineResult::ended);
    EXPECT_EQ(reader.length(), 0U);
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

// The reader's rules one byte at a time, in their plainest form: the model the reader, which
// copies runs of plain bytes, must match in every line, every result and every read it makes.
class ByteAtATimeReader {
  public:
    ByteAtATimeReader(ChunkSource& source, bool source_is_terminal)
        : source_(source), source_is_terminal_(source_is_terminal) {}

    LineResult read_line(char (&line)[line_buffer_size]) {
        std::size_t length = 0;
        while (length < max_line_length) {
            const int byte = next_line_byte();
            if (byte == no_byte) {
                break;
            }
            line[length++] = static_cast<char>(byte);
            if (byte == '\n') {
                break;
            }
        }
        if (error_ != 0) {
            return LineResult::failed;
        }
        if (length == 0) {
            return LineResult::ended;
        }
        line[length] = '\0';
        return LineResult::line;
    }

    int error() const { return error_; }

  private:
    static constexpr int no_byte = -1;

    int next_line_byte() {
        int byte = lookahead_;
        lookahead_ = no_byte;
        if (byte == no_byte) {
            byte = next_raw_byte();
        }
        if (byte == '\r') {
            const int after = next_raw_byte();
            if (after == '\n' && !dropped_end_of_input_byte_) {
                return '\n';
            }
            lookahead_ = after;
        }
        return byte;
    }

    int next_raw_byte() {
        dropped_end_of_input_byte_ = false;
        for (;;) {
            if (chunk_position_ == chunk_length_ && !fill_chunk()) {
                return no_byte;
            }
            const unsigned char byte = chunk_[chunk_position_++];
            if (byte != 0x1A) {
                return byte;
            }
            const bool chunk_was_empty = chunk_position_ == 1;
            chunk_position_ = chunk_length_ = 0;
            dropped_end_of_input_byte_ = true;
            if (!source_is_terminal_ || chunk_was_empty) {
                ended_ = true;
                return no_byte;
            }
        }
    }

    bool fill_chunk() {
        while (!ended_) {
            const ssize_t count = source_.read_chunk(chunk_, max_chunk_size);
            if (count > 0) {
                chunk_position_ = 0;
                chunk_length_ = static_cast<std::size_t>(count);
                return true;
            }
            if (count < 0 && errno == EINTR) {
                continue;
            }
            ended_ = true;
            if (count < 0) {
                error_ = errno != 0 ? errno : EIO;
            }
        }
        return false;
    }

    ChunkSource& source_;
    const bool source_is_terminal_;
    unsigned char chunk_[max_chunk_size] = {};
    std::size_t chunk_position_ = 0;
    std::size_t chunk_length_ = 0;
    int lookahead_ = no_byte;
    bool dropped_end_of_input_byte_ = false;
    bool ended_ = false;
    int error_ = 0;
};

// What a reader yields, call by call: each line, or the end or the failure and its errno, with
// the count of reads made so far, until the end or the failure has been seen twice.
template <typename Reader>
std::vector<std::string> transcript(const std::vector<Read>& script, Source kind) {
    ScriptedSource source(script);
    Reader reader(source, kind == Source::terminal);
    std::vector<std::string> calls;
    for (int finals = 0; finals < 2;) {
        auto [result, call] = read_one(reader);
        if (result != LineResult::line) {
            ++finals;
        }
        calls.push_back(call + " after " + std::to_string(source.reads()) + " reads");
    }
    return calls;
}

// Random scripts rich in the bytes with rules (LF, CR, 0x1A, NUL) and in lines near the limit,
// split into random reads of 1 to 512 bytes, now and then an interrupted or failed read.
std::vector<Read> random_script(std::mt19937& random) {
    const std::string alphabet = std::string("\n\r\x1a\0 ,9aD", 9);
    const auto below = [&random](std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
    };
    std::string input;
    const std::size_t pieces = below(12);
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        switch (below(4)) {
            case 0:  // a run of plain text around the line limit, perhaps with a line end
                input += std::string(below(2) == 0 ? 497 + below(5) : below(1100), 'x');
                input += below(2) == 0 ? "\n" : below(2) == 0 ? "\r\n" : "";
                break;
            case 1:  // a typical line
                input += "10 DATA 1,2,3" + std::string(below(2) == 0 ? "\r\n" : "\n");
                break;
            default:  // bytes with rules, densely
                for (std::size_t n = below(40); n > 0; --n) {
                    input += alphabet[below(below(2) == 0 ? 4 : alphabet.size())];
                }
                break;
        }
    }
    std::vector<Read> script;
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t roll = below(40);
        if (roll == 0) {
            script.push_back(fails_with(EINTR));
            continue;
        }
        if (roll == 1 && below(4) == 0) {
            script.push_back(fails_with(EIO));
        }
        const std::size_t size = below(3) == 0 ? 1 + below(max_chunk_size) : 1 + below(8);
        script.push_back({input.substr(at, size)});
        at += size;
    }
    return script;
}

TEST(LineReader, MatchesTheByteAtATimeModel) {
    std::mt19937 random(20240611);
    for (int trial = 0; trial < 20000; ++trial) {
        const std::vector<Read> script = random_script(random);
        for (const Source kind : {Source::file, Source::terminal}) {
            ASSERT_EQ(transcript<LineReader>(script, kind),
                      transcript<ByteAtATimeReader>(script, kind))
                << "trial " << trial << (kind == Source::terminal ? ", terminal" : ", file");
        }
    }
}

}  // namespace
}  // namespace quorbel
