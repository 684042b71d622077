#include "streams/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "testing/reference_run.h"
#include "testing/scripted_streams.h"
#include "tests/kernel_parameters.h"
#include "tests/trial_rounds.h"

namespace quorbel {
namespace {

using testing::chunks_of;
using testing::fails_with;
using testing::Read;
using testing::ScriptedSource;

enum class Source { file, terminal };

std::string failed(SystemError error) {
    return "<failed: " + std::to_string(error.code()) + ">";
}

std::string failed(int error) {
    return failed(SystemError(error));
}

// One call of read_line: its result, and the line up to the NUL placed after it (so a NUL inside
// shows too), or "<end>", or "<failed: errno>". A line's length is at most 499, and 0 after a
// call that gave no line.
std::pair<LineResult, std::string> read_one(LineReader& reader) {
    const LineResult result = reader.read_line();
    const Line& line = reader.line();
    if (result == LineResult::line) {
        EXPECT_LE(line.length, max_line_length);
        EXPECT_EQ(line.text[line.length], '\0');
    } else {
        EXPECT_EQ(line.length, 0U);
    }
    switch (result) {
        case LineResult::line:
            return {result, std::string(line.text, line.length)};
        case LineResult::ended:
            return {result, "<end>"};
        case LineResult::failed:
            break;
    }
    return {result, failed(reader.error())};
}

// The lines read until the end or the failure, and then "<end>" or "<failed: errno>".
std::vector<std::string> lines_of(const Kernel& kernel, std::vector<Read> script,
                                  Source kind = Source::file) {
    ScriptedSource source(std::move(script));
    LineReader reader(
        source, kind == Source::terminal ? SourceKind::terminal : SourceKind::file_or_pipe, kernel);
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

struct FramingCase {
    std::vector<Read> reads;
    Source source;
    Lines lines;  // every line read_line gives, then "<end>" or "<failed: errno>"
};

const std::string long_text(600, 'x');
const std::string full_line(499, 'y');

const FramingCase framing_cases[] = {
    // lines and reads
    {{{"10 DATA 1\n20 DATA 2\n"}}, Source::file, {"10 DATA 1\n", "20 DATA 2\n", "<end>"}},
    {{{"a\n\nb"}}, Source::file, {"a\n", "\n", "b", "<end>"}},
    {{}, Source::file, {"<end>"}},
    {{{"a\n"}, {""}, {"never read\n"}}, Source::file, {"a\n", "<end>"}},
    {{{"ab"}, {"c\nd"}, {"e\n"}}, Source::file, {"abc\n", "de\n", "<end>"}},
    {{{std::string("1 DATA 1\0,2\n", 12)}},
     Source::file,
     {std::string("1 DATA 1\0,2\n", 12), "<end>"}},
    // CR LF is read as LF, also when a read ends between them; any other CR stays
    {{{"10 DATA 1\r\n20\rDATA\r\n\r"}}, Source::file, {"10 DATA 1\n", "20\rDATA\n", "\r", "<end>"}},
    {{{"10 DATA 1\r"}, {"\n20\rDATA\r"}, {"\n\r"}},
     Source::file,
     {"10 DATA 1\n", "20\rDATA\n", "\r", "<end>"}},
    {{{"\r\r\n"}}, Source::file, {"\r\n", "<end>"}},
    {{{"\r"}, {"\r"}, {"\n"}}, Source::file, {"\r\n", "<end>"}},
    {{{"\n\r"}, {"x\n"}}, Source::file, {"\n", "\rx\n", "<end>"}},
    // 0x1A ends a file or a pipe
    {{{"10 DATA 1\n20 DATA 2\n\x1a\n30 DATA 3\n"}},
     Source::file,
     {"10 DATA 1\n", "20 DATA 2\n", "<end>"}},
    {{{"10 DATA 1\n"}, {"\x1a"}, {"30 DATA 3\n"}}, Source::file, {"10 DATA 1\n", "<end>"}},
    {{{"10 DATA 1\n20 DATA 2\x1a\n30 DATA 3\n"}},
     Source::file,
     {"10 DATA 1\n", "20 DATA 2", "<end>"}},
    {{{"1\r"}, {"\x1a\n"}}, Source::file, {"1\r", "<end>"}},
    // from a terminal, 0x1A drops the rest of its read, and ends the input when it opens one
    {{{"20 DATA 2\x1a\n"}, {"30 DATA 3\n"}, {"\x1a\n"}, {"40 DATA 4\n"}},
     Source::terminal,
     {"20 DATA 230 DATA 3\n", "<end>"}},
    {{{"1 DATA 1\x1a"}, {"\x1a"}, {"2 DATA 2\n"}}, Source::terminal, {"1 DATA 1", "<end>"}},
    {{{"a\n"}, {""}, {"b\n"}}, Source::terminal, {"a\n", "<end>"}},
    // a CR directly before a dropped 0x1A is a lone CR, even when a LF comes in the next read
    {{{"1\r\x1a"}, {"\n"}}, Source::terminal, {"1\r\n", "<end>"}},
    {{{"1\r\x1ax"}, {"\n"}}, Source::terminal, {"1\r\n", "<end>"}},
    {{{"1\r"}, {"\x1a"}, {"\n"}}, Source::terminal, {"1\r", "<end>"}},
    {{{"1\r"}, {"\n\x1a"}, {"2\n"}}, Source::terminal, {"1\n", "2\n", "<end>"}},
    // lines of at most 499 bytes, counted after CR LF is read as LF
    {chunks_of(long_text + "\n", 512),
     Source::file,
     {long_text.substr(0, 499), long_text.substr(499) + "\n", "<end>"}},
    {{{full_line + "\n"}}, Source::file, {full_line, "\n", "<end>"}},
    {{{std::string(498, 'y') + "\n"}}, Source::file, {std::string(498, 'y') + "\n", "<end>"}},
    {chunks_of(std::string(498, 'z') + "\r\n", 499),
     Source::file,
     {std::string(498, 'z') + "\n", "<end>"}},
    // a failed read drops the line being gathered
    {{{"10 DATA 1\n20 DA"}, fails_with(EIO), {"TA 2\n"}},
     Source::file,
     {"10 DATA 1\n", failed(EIO)}},
    {{{"10 DATA 1\n"}, fails_with(EISDIR)}, Source::file, {"10 DATA 1\n", failed(EISDIR)}},
    {{{"10 DATA 1\r"}, fails_with(EIO)}, Source::file, {failed(EIO)}},
};

class LineReading : public ::testing::TestWithParam<const Kernel*> {
  protected:
    std::vector<std::string> lines_of(std::vector<Read> script, Source kind = Source::file) {
        return quorbel::lines_of(*GetParam(), std::move(script), kind);
    }
};

INSTANTIATE_TEST_SUITE_P(Kernels, LineReading, testing::every_kernel(), testing::kernel_name);

TEST_P(LineReading, FramesLines) {
    for (const FramingCase& c : framing_cases) {
        std::string script;
        for (const Read& read : c.reads) {
            script += read.error ? failed(read.error) : "[" + read.bytes + "]";
        }
        EXPECT_EQ(lines_of(c.reads, c.source), c.lines)
            << (c.source == Source::terminal ? "terminal reads " : "reads ") << script;
    }
}

TEST_P(LineReading, TellsTheLengthOfTheLineLastRead) {
    ScriptedSource source({{std::string("1 DATA 1\0,2\n\0\0", 14)}});
    LineReader reader(source, SourceKind::file_or_pipe, *GetParam());
    EXPECT_EQ(reader.line().length, 0U);
    ASSERT_EQ(reader.read_line(), LineResult::line);
    EXPECT_EQ(reader.line().length, 12U);
    ASSERT_EQ(reader.read_line(), LineResult::line);
    EXPECT_EQ(reader.line().length, 2U);
    ASSERT_EQ(reader.read_line(), LineResult::ended);
    EXPECT_EQ(reader.line().length, 0U);
}

TEST_P(LineReading, ReadsNothingPastTheLineOrTheEnd) {
    ScriptedSource source({{"1 DATA 1\n"}, {"2 DATA 2\n"}});
    LineReader reader(source, SourceKind::terminal, *GetParam());
    ASSERT_EQ(reader.read_line(), LineResult::line);
    EXPECT_EQ(source.reads(), 1);
    ASSERT_EQ(reader.read_line(), LineResult::line);
    ASSERT_EQ(reader.read_line(), LineResult::ended);
    ASSERT_EQ(reader.read_line(), LineResult::ended);
    EXPECT_EQ(source.reads(), 3);
}

TEST_P(LineReading, ByteAtATimeMatchesOneRead) {
    const std::string input = "10 DATA 1\r\n\r\n20\rDATA 2\r\r\n" + std::string(700, '3') +
                              "\r\n4\x1a"
                              "5\n";
    EXPECT_EQ(lines_of(chunks_of(input, 1)), lines_of(chunks_of(input, 512)));
    EXPECT_EQ(lines_of(chunks_of(input, 7)), lines_of(chunks_of(input, 512)));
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
        if (below(40) == 0 && below(4) == 0) {
            script.push_back(fails_with(EIO));
        }
        const std::size_t size = below(3) == 0 ? 1 + below(max_chunk_size) : 1 + below(8);
        script.push_back({input.substr(at, size)});
        at += size;
    }
    return script;
}

// The reader against the reference framing, which reads the same script over whole strings.
TEST_P(LineReading, MatchesTheReferenceFraming) {
    std::mt19937 random(20240611);
    for (int trial = 0; trial < testing::rounds(20000); ++trial) {
        const std::vector<Read> script = random_script(random);
        for (const Source kind : {Source::file, Source::terminal}) {
            const testing::Framing expected =
                testing::reference_framing(script, kind == Source::terminal);
            Lines lines = expected.lines;
            lines.push_back(expected.error ? failed(expected.error) : "<end>");
            ASSERT_EQ(lines_of(script, kind), lines)
                << "trial " << trial << (kind == Source::terminal ? ", terminal" : ", file");
        }
    }
}

// A long input of typical lines, long lines and CR LF line ends, in random reads, so that its
// lines lie across many chunks and the text that holds them moves to make room: each line is
// the reference framing's, lies where line() says with a NUL after it, and the classes there are
// those of its bytes.
TEST_P(LineReading, LinesInPlaceHoldTheirClasses) {
    std::mt19937 random(29);
    const auto below = [&random](std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random);
    };
    std::string input;
    for (unsigned number = 10; input.size() < 200000; number += 10) {
        input += std::to_string(number) + " DATA 1, 22,0x3f,017";
        if (below(50) == 0) {
            input += std::string(450 + below(200), below(2) == 0 ? ' ' : '7');
        }
        input += below(3) == 0 ? "\r\n" : "\n";
    }
    std::vector<Read> script;
    for (std::size_t at = 0; at < input.size();) {
        const std::size_t size = below(4) == 0 ? 1 + below(40) : max_chunk_size;
        script.push_back({input.substr(at, size)});
        at += size;
    }
    const testing::Framing expected = testing::reference_framing(script, false);
    ScriptedSource source(script);
    LineReader reader(source, SourceKind::file_or_pipe, *GetParam());
    std::size_t count = 0;
    for (; reader.read_line() == LineResult::line; ++count) {
        const Line& line = reader.line();
        ASSERT_LT(count, expected.lines.size());
        ASSERT_EQ(std::string(line.text, line.length), expected.lines[count]) << "line " << count;
        ASSERT_EQ(line.text[line.length], '\0') << "line " << count;
        for (std::size_t i = 0; i < line.length; ++i) {
            const auto at = static_cast<std::size_t>(line.text + i - line.classes->bytes);
            const BlockClasses& classes = line.classes->classes[at / block_size];
            const auto bit = [&classes, at](std::uint64_t BlockClasses::*mask) {
                return ((classes.*mask >> (at % block_size)) & 1) != 0;
            };
            const auto byte = static_cast<unsigned char>(line.text[i]);
            ASSERT_EQ(bit(&BlockClasses::controls), byte < 0x20)
                << "line " << count << ", byte " << i;
            ASSERT_EQ(bit(&BlockClasses::spaces), byte == ' ')
                << "line " << count << ", byte " << i;
            ASSERT_EQ(bit(&BlockClasses::commas), byte == ',')
                << "line " << count << ", byte " << i;
            ASSERT_EQ(bit(&BlockClasses::digits), byte >= '0' && byte <= '9')
                << "line " << count << ", byte " << i;
            ASSERT_EQ(bit(&BlockClasses::zeros), byte == '0') << "line " << count << ", byte " << i;
        }
    }
    EXPECT_EQ(count, expected.lines.size());
}

// A line that ends where the text ends when it is full, so that the next line starts past its
// last block: its reads of 512 bytes fill the text exactly, for lines of several lengths.
TEST_P(LineReading, ReadsOnWhereAFullTextEnds) {
    for (const std::size_t length : {64U, 128U, 256U, 512U}) {
        std::string input;
        for (unsigned number = 10; input.size() < 3 * ClassifiedText::capacity; number += 10) {
            std::string line = std::to_string(number) + " DATA 1,2";
            line += std::string(length - line.size() - 1, ' ') + "\n";
            input += line;
        }
        const std::vector<Read> script = chunks_of(input, max_chunk_size);
        const testing::Framing expected = testing::reference_framing(script, false);
        Lines lines = expected.lines;
        lines.push_back("<end>");
        EXPECT_EQ(lines_of(script), lines) << "lines of " << length << " bytes";
    }
}

}  // namespace
}  // namespace quorbel
