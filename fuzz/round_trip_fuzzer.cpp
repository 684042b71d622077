// Fuzz target for quorbel-list's round trip. The first bytes of an input choose the form and the
// reads, the rest is the file to list:
//   byte 0      bits 0-1: the base, modulo 3 (decimal, hexadecimal, octal); bit 2: the keyword
//               in lower case; bit 3: CR LF line ends; bit 4: the end byte; bit 5: the file's
//               size is known, as a regular file's is; bit 6: start and step of any size, not
//               just 1 to 256
//   byte 1      the values per line, 1 up to the base's most, modulo that
//   bytes 2-9   start and step, 32 bits each, little-endian, brought into their range
//   byte 10     n, modulo 8: how many read sizes follow (none means reads as large as asked)
//   n bytes     the read sizes, used in turn: 1 to 256
// When the lines fit, the listing must pass the read-back check (each line judged as quorbel judges
// it), convert back to the file's bytes through the converter's own run, check clean but for the
// warnings that octal draws by design, one for each value from 8 up, and leave quorbel-check
// --fix nothing to repair. When they do not, the listing must be refused, with nothing written
// when that could be known before writing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "checker/listing_check.h"
#include "checker/listing_repair.h"
#include "lister/listing_writer.h"
#include "testing/reference_run.h"
#include "testing/scripted_streams.h"
#include "testing/written_listing.h"

namespace {

using quorbel::ListingForm;
using quorbel::ListingResult;
using quorbel::ValueBase;

void check(bool condition, const char* what) {
    if (!condition) {
        (void)std::fprintf(stderr, "round_trip_fuzzer: %s\n", what);
        std::abort();
    }
}

class CountingSink final : public quorbel::FindingSink {
  public:
    void report(const quorbel::Finding& /*finding*/) override { ++findings; }
    std::size_t findings = 0;
};

std::uint32_t word_at(const std::uint8_t* data) {
    return static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
           static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 11 || size > 200000) {
        return 0;
    }
    ListingForm form;
    form.base = static_cast<ValueBase>((data[0] & 3) % 3);
    form.lower_case_keyword = (data[0] & 4) != 0;
    form.crlf = (data[0] & 8) != 0;
    form.end_byte = (data[0] & 16) != 0;
    const bool size_known = (data[0] & 32) != 0;
    const std::uint32_t range = (data[0] & 64) != 0 ? 2147483647U : 256U;
    form.per_line = 1 + data[1] % quorbel::max_per_line(form.base);
    form.start = 1 + word_at(data + 2) % range;
    form.step = 1 + word_at(data + 6) % range;
    std::vector<std::size_t> read_sizes;
    std::size_t at = 11;
    for (std::size_t n = data[10] % 8; n > 0 && at < size; --n, ++at) {
        read_sizes.push_back(data[at] + 1U);
    }
    const std::string bytes(reinterpret_cast<const char*>(data) + at, size - at);

    quorbel::testing::SlicedSource source(bytes, read_sizes);
    quorbel::testing::RecordingSink output;
    const ListingResult result = quorbel::write_listing(
        source, size_known ? std::optional<std::uint64_t>(bytes.size()) : std::nullopt, output,
        form);
    check(output.closes == 0, "the listing closes its output");
    check(result.wrote == !output.received.empty(), "what was written is not told");
    const std::uint64_t fit = quorbel::lines_that_fit(form.start, form.step) * form.per_line;
    if (bytes.size() > fit) {
        check(result.outcome == ListingResult::too_many_lines, "too many lines are not refused");
        const bool known_in_time = size_known || std::min<std::size_t>(bytes.size(), 65536) > fit;
        check(!known_in_time || output.received.empty(),
              "a listing known not to fit was written in part");
        return 0;
    }
    check(result.outcome == ListingResult::written, "a listing that fits is not written");
    check(result.bytes == bytes.size(), "the bytes read are not the file's");
    const std::string& listing = output.received;
    const std::string judged = quorbel::testing::judge_written_listing(listing, bytes, form);
    if (!judged.empty()) {
        (void)std::fprintf(stderr, "round_trip_fuzzer: %s\n", judged.c_str());
        std::abort();
    }

    // Back through the converter's run, from a pipe in reads of 512 bytes.
    const quorbel::testing::Outcome converted = quorbel::testing::program_run(
        quorbel::testing::chunks_of(listing, 512), false, quorbel::testing::OutputFault::none);
    check(converted.status == 0, "the listing does not convert with status 0");
    check(converted.file == bytes, "the listing converts to other bytes");
    check(converted.standard_output.empty() && converted.standard_error.empty(),
          "the conversion writes a message");

    quorbel::testing::ScriptedSource listing_source(quorbel::testing::chunks_of(listing, 512));
    CountingSink findings;
    const quorbel::CheckTotals totals =
        quorbel::check_listing(listing_source, quorbel::SourceKind::file_or_pipe, findings);
    check(totals.errors == 0, "the check finds an error");
    check(totals.bytes == bytes.size(), "the check counts other bytes");
    const auto octal_warnings =
        form.base == ValueBase::octal
            ? static_cast<std::size_t>(
                  std::count_if(bytes.begin(), bytes.end(),
                                [](char byte) { return static_cast<unsigned char>(byte) >= 8; }))
            : 0;
    check(totals.warnings == octal_warnings, "the check warns other than octal values from 8 up");
    check(quorbel::repair_listing(listing).repairs == 0, "quorbel-check --fix repairs the listing");
    return 0;
}
