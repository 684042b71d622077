// Fuzz target for quorbel-check --data-lines. Byte 0, bit 0 chooses what the rest of the input
// is: 0, the program's bytes themselves; 1, a program made of the pieces of BASIC lines that
// each byte names (modulo their count), where a byte naming a line number takes the next byte as
// the number.
//
// Whatever the program, its listing converts with status 0 to the bytes that the program's DATA
// statements give, in the order of their line numbers, a later line of a number in place of an
// earlier one, as BASIC keeps them; when a line number is left for every value, that is all of
// them, and otherwise the listing's bytes begin them. Its bytes are those counted, and the
// listing, written again, is written as it is.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "checker/data_lines.h"
#include "listing/basic_line.h"
#include "listing/statement_scanner.h"
#include "testing/reference_run.h"
#include "testing/scripted_streams.h"

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        (void)std::fprintf(stderr, "data_lines_fuzzer: %s\n", what);
        std::abort();
    }
}

class NoSink final : public quorbel::FindingSink {
  public:
    void report(const quorbel::Finding& /*finding*/) override {}
};

// The bytes that the DATA statements of the program give, read in a way of its own: its lines cut
// at each LF, CR LF or lone CR up to a byte 0x1A, and kept by their numbers.
std::string program_bytes(std::string_view program) {
    program = program.substr(0, program.find('\x1a'));
    std::map<std::uint32_t, std::string> lines;
    std::size_t at = 0;
    while (at < program.size()) {
        std::size_t end = at;
        while (end < program.size() && program[end] != '\n' && program[end] != '\r') {
            ++end;
        }
        const std::string line(program.substr(at, end - at));
        at = end + (program.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        const quorbel::BasicLineNumber number = quorbel::read_basic_line_number(line.c_str());
        if (number.end == nullptr || !number.fits) {
            continue;
        }
        std::string bytes;
        for (const char* statement = number.end; statement != nullptr;) {
            const quorbel::BasicStatement read = quorbel::read_basic_statement(statement);
            std::uint8_t byte = 0;
            for (const char* value = read.values;
                 value != nullptr && (value = quorbel::next_data_byte(byte, value)) != nullptr;) {
                check(value <= read.end, "a value is read past its statement");
                bytes += static_cast<char>(byte);
            }
            statement = read.next;
        }
        lines[number.value] = bytes;
    }
    std::string bytes;
    for (const auto& [number, line] : lines) {
        bytes += line;
    }
    return bytes;
}

// The pieces of a generated program.
constexpr std::string_view pieces[] = {
    "\n",
    "\r\n",
    "\r",
    " ",
    "\t",
    ":",
    ",",
    "\"",
    "'",
    " DATA ",
    "data",
    "REM ",
    "PRINT ",
    "POKE 1,2",
    "1",
    "255",
    "256",
    "0x1F",
    "08",
    "-1",
    "1.5",
    "&H1F",
    "017",
    "00000000001",
    "\x1a",
    std::string_view("\0", 1),
    "DAT",
    "A",
    "0",
    "9",
    "1,2,3,4,5,6,7,8,9,10,11,12",
};
constexpr std::size_t piece_count = sizeof pieces / sizeof pieces[0];

std::string generated_program(const std::uint8_t* data, std::size_t size) {
    std::string program;
    for (std::size_t at = 0; at < size; ++at) {
        const std::size_t piece = data[at] % (piece_count + 2);
        if (piece == piece_count) {
            // A line number from the next byte.
            program += std::to_string(at + 1 < size ? data[++at] : 0);
        } else if (piece == piece_count + 1) {
            // A value 1 with up to 255 leading zeros, as the next byte says.
            program += std::string(at + 1 < size ? data[++at] : 0, '0') + "1,";
        } else {
            program += pieces[piece];
        }
    }
    return program;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 20000) {
        return 0;
    }
    const std::string program = (data[0] & 1) == 0
                                    ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1)
                                    : generated_program(data + 1, size - 1);

    NoSink findings;
    const quorbel::DataLines written = quorbel::data_lines(program, findings);
    const quorbel::testing::Outcome converted =
        quorbel::testing::program_run(quorbel::testing::chunks_of(written.listing, 512), false,
                                      quorbel::testing::OutputFault::none);
    check(converted.status == 0, "the listing does not convert with status 0");
    check(converted.file.size() == written.totals.bytes, "the bytes are not those counted");
    const std::string expected = program_bytes(program);
    if (written.totals.errors == 0) {
        check(converted.file == expected, "the listing gives other bytes than the program's DATA");
    } else {
        check(expected.compare(0, converted.file.size(), converted.file) == 0,
              "the listing's bytes do not begin those of the program's DATA");
    }

    const quorbel::DataLines again = quorbel::data_lines(written.listing, findings);
    check(again.listing == written.listing, "the listing, written again, changes");
    return 0;
}
