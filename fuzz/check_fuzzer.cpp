// Fuzz target for quorbel-check's agreement with quorbel. The first bytes of an input script the
// platform, the rest is the listing:
//   byte 0   bit 0: the listing comes from a terminal
//   byte 1   n, modulo 8: how many read sizes follow (none means reads of 512 bytes)
//   n bytes  the read sizes, used in turn: 1 to 255, and 255 stands for 512
// The check and the run read the same reads. The check must find an error exactly when the run
// stops with status 2 or 3, count the bytes the run writes, and put its first error on the line
// the run stopped at: from a file or a pipe that line is known exactly by running the converter
// on reads of one byte, since it reads nothing past a rejected line but the byte after a CR.
// From a file or a pipe the findings must not depend on where the reads split.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "checker/listing_check.h"
#include "driver/conversion.h"
#include "testing/scripted_streams.h"

namespace {

using quorbel::testing::chunks_of;
using quorbel::testing::Read;
using quorbel::testing::RecordingSink;
using quorbel::testing::ScriptedSource;

void check(bool condition, const char* what) {
    if (!condition) {
        (void)std::fprintf(stderr, "check_fuzzer: %s\n", what);
        std::abort();
    }
}

struct Run {
    int status = -1;
    std::size_t written = 0;
    int reads = 0;  // calls of read_chunk, the one that met the end included
};

Run convert(const std::vector<Read>& script, bool terminal) {
    ScriptedSource source(script);
    quorbel::LineReader reader(
        source, terminal ? quorbel::SourceKind::terminal : quorbel::SourceKind::file_or_pipe);
    RecordingSink file;
    RecordingSink standard_output;
    RecordingSink standard_error;
    quorbel::OutputBuffer output(file);
    const quorbel::ExitStatus status =
        quorbel::convert_listing({reader, output, "out.bin", standard_output, standard_error});
    return {static_cast<int>(status), file.received.size(), source.reads()};
}

class KeepingSink final : public quorbel::FindingSink {
  public:
    void report(const quorbel::Finding& finding) override {
        findings.push_back(quorbel::format_finding("", finding));
        if (finding.severity == quorbel::Severity::error && errors++ == 0) {
            first_error = finding.position;
        }
    }
    std::vector<std::string> findings;
    std::size_t errors = 0;
    quorbel::EditorPosition first_error;
};

struct Checked {
    quorbel::CheckTotals totals;
    KeepingSink sink;
};

Checked check_listing(const std::vector<Read>& script, bool terminal) {
    ScriptedSource source(script);
    Checked checked;
    checked.totals = quorbel::check_listing(
        source, terminal ? quorbel::SourceKind::terminal : quorbel::SourceKind::file_or_pipe,
        checked.sink);
    check(!checked.totals.read_error, "a read failed where none was scripted");
    check(checked.totals.errors == checked.sink.errors, "the errors are not counted as found");
    return checked;
}

// The offset in `input` of an editor position: line feeds counted, then bytes.
std::size_t offset_of(const std::string& input, quorbel::EditorPosition position) {
    std::size_t at = 0;
    for (std::uint64_t line = 1; line < position.line; ++line) {
        at = input.find('\n', at);
        check(at != std::string::npos, "a finding on a line past the end");
        ++at;
    }
    return at + static_cast<std::size_t>(position.column) - 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 20000) {
        return 0;
    }
    const bool terminal = (data[0] & 1) != 0;
    std::vector<std::size_t> read_sizes;
    std::size_t at = 2;
    for (std::size_t n = data[1] % 8; n > 0 && at < size; --n, ++at) {
        read_sizes.push_back(data[at] == 255 ? 512 : data[at] + 1U);
    }
    const std::string input(reinterpret_cast<const char*>(data) + at, size - at);
    std::vector<Read> script;
    for (std::size_t offset = 0, n = 0; offset < input.size(); ++n) {
        const std::size_t length = read_sizes.empty() ? 512 : read_sizes[n % read_sizes.size()];
        script.push_back({input.substr(offset, length)});
        offset += length;
    }

    const Run run = convert(script, terminal);
    const Checked checked = check_listing(script, terminal);
    check(run.status == 0 || run.status == 2 || run.status == 3, "the run ends with status 1 or 4");
    check((checked.totals.errors == 0) == (run.status == 0),
          "an error is found where the run does not stop, or none where it does");
    check(checked.totals.bytes == run.written, "the bytes counted are not the bytes written");
    check(checked.totals.lines <=
              static_cast<std::uint64_t>(std::count(input.begin(), input.end(), '\n')) + 1,
          "more lines counted than the input holds");
    if (terminal) {
        return 0;
    }

    const Checked whole_reads = check_listing(chunks_of(input, 512), false);
    check(whole_reads.sink.findings == checked.sink.findings,
          "the findings depend on where the reads split");

    if (run.status != 0) {
        const Run byte_reads = convert(chunks_of(input, 1), false);
        check(byte_reads.status == run.status, "the run depends on where the reads split");
        const auto consumed = std::min(static_cast<std::size_t>(byte_reads.reads), input.size());
        const auto line_feeds = static_cast<std::uint64_t>(
            std::count(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(consumed), '\n'));
        const bool ends_with_line_feed = consumed > 0 && input[consumed - 1] == '\n';
        check(checked.sink.first_error.line == 1 + line_feeds - (ends_with_line_feed ? 1 : 0),
              "the first error is not on the line where the run stops");
        // Within the rejected line, which is at most 499 bytes and the byte after a CR.
        const std::size_t error_at = offset_of(input, checked.sink.first_error);
        check(error_at <= consumed && error_at + 501 >= consumed,
              "the first error is not within the line where the run stops");
    }
    return 0;
}
