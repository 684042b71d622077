/*
 * Predicts what a run over a script of reads leaves behind, and runs the real conversion over the
 * same script so that the two outcomes can be compared. reference_framing joins the reads and cuts
 * them into lines, reference_run applies the listing functions to those lines and builds the
 * expected outcome, and program_run puts scripted and recording streams around convert_listing.
 * The reference frames its lines without the LineReader that program_run uses, so a framing
 * mistake in one of them shows as a difference.
 */
#include "testing/reference_run.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/conversion.h"
#include "listing/number_reader.h"
#include "listing/statement_scanner.h"

namespace quorbel::testing {
namespace {

// Delivered bytes are 0 to 255; a 0x1A that a terminal drops mid-read leaves this mark, so that
// a CR before it and a LF after it are no CR LF pair.
constexpr int dropped_mark = 256;

std::string message(const std::string& name, SystemError error) {
    return "quorbel: " + name + ": " + error.text() + "\n";
}

}  // namespace

Framing reference_framing(const std::vector<Read>& script, bool terminal) {
    Framing framing;
    std::vector<int> raw;
    for (const Read& read : script) {
        if (read.error) {
            framing.error = read.error;
            break;
        }
        if (read.bytes.empty()) {
            break;
        }
        const std::size_t cut = read.bytes.find('\x1a');
        for (std::size_t i = 0; i < read.bytes.size() && i < cut; ++i) {
            raw.push_back(static_cast<unsigned char>(read.bytes[i]));
        }
        if (cut != std::string::npos) {
            // On a file or pipe a 0x1A ends the input. On a terminal it does so only as the first
            // byte of a read; further in, it drops the rest of that read. The reads "10\x1a5" and
            // "\n" from a terminal leave 1, 0, the mark and LF: the 5 is lost and reading goes on.
            if (!terminal || cut == 0) {
                break;
            }
            raw.push_back(dropped_mark);
        }
    }
    const bool failed = static_cast<bool>(framing.error);
    if (failed) {
        // Dropped 0x1A bytes do not tell what follows a CR either.
        while (!raw.empty() && raw.back() == dropped_mark) {
            raw.pop_back();
        }
    }

    std::string delivered;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == dropped_mark) {
            continue;
        }
        // The reads are joined by now, so a pair split between two reads is found as well. In CR,
        // mark, LF the entry after the CR is the mark, so both CR and LF are delivered.
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            continue;  // the LF alone is delivered
        }
        if (raw[i] == '\r' && i + 1 == raw.size() && failed) {
            continue;  // the read that would tell what follows the CR failed
        }
        delivered += static_cast<char>(raw[i]);
    }

    std::string gathering;
    for (const char byte : delivered) {
        gathering += byte;
        // With its NUL, a line of 499 bytes just fills the 500-byte buffer in reference_run. A
        // text of 499 characters and an LF therefore gives two lines, the second being the LF
        // alone.
        if (byte == '\n' || gathering.size() == 499) {
            framing.lines.push_back(gathering);
            gathering.clear();
        }
    }
    // At the end of input an unfinished line still counts, without an LF; after a failed read it
    // is dropped.
    if (!gathering.empty() && !failed) {
        framing.lines.push_back(gathering);
    }
    return framing;
}

Outcome reference_run(const std::vector<Read>& script, bool terminal, OutputFault fault) {
    const Framing framing = reference_framing(script, terminal);
    // A read failure sets 4 from the outset, but a line rejected below overwrites it with 2 or 3,
    // because the lines framed before the failure are judged first.
    int status = framing.error ? 4 : 0;
    bool rejected = false;
    std::string echo;
    std::string values;
    std::int32_t last_line_number = 0;
    for (const std::string& text : framing.lines) {
        char line[500];
        std::memcpy(line, text.data(), text.size());
        line[text.size()] = '\0';
        if (line_is_blank(line)) {
            continue;
        }
        const char* after_number = nullptr;
        const auto number = static_cast<std::int32_t>(parse_unsigned(line, after_number));
        // The last number starts at 0, so a first line numbered 0 is refused like a repeated
        // number, and so is a parsed 3000000000, which the cast makes negative. These give status
        // 2; a rising number with no keyword match gives 3.
        const char* position =
            number > last_line_number ? match_data_keyword(after_number) : nullptr;
        if (position == nullptr) {
            status = number > last_line_number ? 3 : 2;
            rejected = true;
            echo = line;  // up to its first NUL
            break;
        }
        last_line_number = number;
        std::uint8_t byte = 0;
        // A null position ends the list, and whatever stands after it on the line is passed over.
        // Values gathered before a later line is rejected stay in the expected file.
        while ((position = next_data_byte(byte, position)) != nullptr) {
            values += static_cast<char>(byte);
        }
    }

    Outcome expected;
    bool output_failed = false;
    // Without values there is no first write to fail, so that fault does not show; a fault at the
    // close shows even for an empty file.
    if (fault == OutputFault::first_write && !values.empty()) {
        output_failed = true;
    } else {
        expected.file = values;
        output_failed = fault == OutputFault::close;
    }
    if (rejected) {
        // A rejected "20 PRINT\n" is expected as its text, CR LF and a second CR LF. A line cut at
        // 499 bytes has no LF of its own and gets one CR LF.
        for (const char byte : echo) {
            expected.standard_output += byte == '\n' ? "\r\n" : std::string(1, byte);
        }
        expected.standard_output += "\r\n";
    }
    // An output failure outranks a rejection: the status becomes 4, though the line is still
    // echoed. If the input failed too and no line was rejected, both messages are expected, the
    // output file's first.
    if (output_failed) {
        expected.standard_error += message("out.bin", platform::no_space_error());
        status = 4;
    }
    if (framing.error && !rejected) {
        expected.standard_error += message("standard input", framing.error);
    }
    expected.status = status;
    return expected;
}

Outcome program_run(const std::vector<Read>& script, bool terminal, OutputFault fault,
                    const Kernel& kernel) {
    ScriptedSource source(script);
    LineReader reader(source, terminal ? SourceKind::terminal : SourceKind::file_or_pipe, kernel);
    RecordingSink file;
    if (fault == OutputFault::first_write) {
        file.fail_at_write = 1;
    } else if (fault == OutputFault::close) {
        file.close_error = platform::no_space_error();
    }
    RecordingSink standard_output;
    RecordingSink standard_error;
    OutputBuffer output(file);
    const ExitStatus status =
        convert_listing({reader, output, "out.bin", standard_output, standard_error});
    // The outcome has no field for closes, so a file left open or closed twice would pass the
    // comparison unnoticed; the check has to stand here.
    if (file.closes != 1) {
        (void)std::fprintf(stderr, "program_run: the output file is not closed exactly once\n");
        std::abort();
    }
    return {static_cast<int>(status), file.received, standard_output.received,
            standard_error.received};
}

}  // namespace quorbel::testing
