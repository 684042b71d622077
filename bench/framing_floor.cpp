// framing_floor does all that the converter does to a listing except reading the value lists and
// writing their bytes: the same 512-byte reads, the same line reader, and for each line the blank
// test, the line number, its rise and the keyword. What the converter costs above it is the cost of
// the values. Arguments are ignored, so it runs with the converter's command line; it prints how
// many lines it framed and which kernel framed them, the one the converter of the same build uses.
// Status 0 at the end of input, 1 on a failed read.

#include <cstdint>
#include <cstdio>

#include "kernels/keyword.h"
#include "kernels/line_number.h"
#include "listing/line_verdict.h"
#include "streams/line_reader.h"
#include "streams/stream_seams.h"

int main() {
    using namespace quorbel;

    FileSource standard_input(platform::standard_input());
    LineReader input(standard_input, source_kind(platform::standard_input()));
    unsigned long lines = 0;
    // What each line yields goes into a sum, which is printed, so that no step can be left out.
    unsigned long sum = 0;
    std::int32_t last_line_number = 0;
    LineResult result;
    while ((result = input.read_line()) == LineResult::line) {
        ++lines;
        const LineVerdict verdict =
            judge_line<read_line_number, match_keyword_word>(input.line().text, last_line_number);
        sum += static_cast<std::uint32_t>(verdict.number);
        if (verdict.kind == LineKind::statement) {
            last_line_number = verdict.number;
            // The converter's value reader is given the end of the list with the line.
            sum += static_cast<unsigned long>(input.line().text + input.line().length -
                                              verdict.values);
        }
    }
    std::printf("%lu lines framed with the %s kernel (sum %lu)\n", lines, chosen_kernel().name,
                sum);
    return result == LineResult::failed ? 1 : 0;
}
