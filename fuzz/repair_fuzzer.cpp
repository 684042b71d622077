// Fuzz target for quorbel-check --fix. Byte 0, bit 0 chooses what the rest of the input is:
//
// 0: any listing. Repairing it changes no line feed and no line's framing (a line read whole
//    stays whole, and a longer one is not repaired), changes nothing when it makes no repair,
//    leaves every editor line on which the check finds nothing as it was, and repairs all there
//    is at once: a repaired listing repairs to itself.
//
// 1: a listing as its author typed it, made from the rest of the input in pairs of bytes, a
//    value and how it is written:
//      bits 0-2   the value's spelling, modulo 6: decimal, zero-padded to three digits, 0x, &H,
//                 $, &O
//      bits 3-5   the separator before it on its line, modulo 5: ",", ", ", " ", a tab and ",",
//                 or " : DATA " (a second statement)
//      bit 6      a new line starts with it (one starts after 30 values anyway)
//      bit 7      that line has a tab before its keyword
//    with bit 1 of byte 0 for CR LF line ends and bit 2 for the keyword in lower case. Repaired,
//    it converts to the values meant, through the converter's own run, and the check finds no
//    error and only the warnings that stay by design: where nothing shows that the listing pads
//    decimals (a zero-padded value with an 8 or a 9, or a line of three-digit values only, with
//    and without a leading 0), one for each zero-padded value from 8 up, which may be meant as
//    octal, and is read so.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "checker/listing_check.h"
#include "checker/listing_repair.h"
#include "testing/reference_run.h"
#include "testing/scripted_streams.h"

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        (void)std::fprintf(stderr, "repair_fuzzer: %s\n", what);
        std::abort();
    }
}

class KeepingSink final : public quorbel::FindingSink {
  public:
    void report(const quorbel::Finding& finding) override {
        lines.insert(finding.position.line);
        if (finding.severity != quorbel::Severity::note) {
            (finding.severity == quorbel::Severity::error ? errors : warnings) += 1;
        }
    }
    std::set<std::uint64_t> lines;
    std::size_t errors = 0;
    std::size_t warnings = 0;
};

KeepingSink check_of(const std::string& listing) {
    quorbel::testing::ScriptedSource source(quorbel::testing::chunks_of(listing, 512));
    KeepingSink findings;
    (void)quorbel::check_listing(source, quorbel::SourceKind::file_or_pipe, findings);
    return findings;
}

std::vector<std::string> editor_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.push_back(text.substr(at, end + 1 - at));
    }
    lines.push_back(text.substr(at));
    return lines;
}

void check_any_listing(const std::string& listing) {
    const quorbel::RepairedListing repaired = quorbel::repair_listing(listing);
    check(repaired.repairs > 0 || repaired.text == listing, "a listing changes without a repair");
    const std::vector<std::string> before = editor_lines(listing);
    const std::vector<std::string> after = editor_lines(repaired.text);
    check(before.size() == after.size(), "a repair changes the line feeds");
    // Every line is read whole or in the same parts as before.
    check(quorbel::testing::reference_framing(quorbel::testing::chunks_of(listing, 512), false)
                  .lines.size() == quorbel::testing::reference_framing(
                                       quorbel::testing::chunks_of(repaired.text, 512), false)
                                       .lines.size(),
          "a repair changes how the lines are framed");
    const KeepingSink findings = check_of(listing);
    for (std::size_t i = 0; i < before.size(); ++i) {
        check(findings.lines.count(i + 1) > 0 || before[i] == after[i],
              "a line without a finding changes");
    }
    const quorbel::RepairedListing again = quorbel::repair_listing(repaired.text);
    check(again.repairs == 0 && again.text == repaired.text, "a repaired listing repairs again");
}

std::string decimal(unsigned value) {
    return std::to_string(value);
}

std::string in_base(unsigned value, int base, std::size_t width) {
    const char* const digits = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[value % static_cast<unsigned>(base)]);
        value /= static_cast<unsigned>(base);
    } while (value > 0);
    while (text.size() < width) {
        text.insert(text.begin(), '0');
    }
    return text;
}

void check_typed_listing(const std::uint8_t* data, std::size_t size, bool crlf, bool lower) {
    const std::string keyword = lower ? "data" : "DATA";
    const char* const separators[] = {",", ", ", " ", "\t,"};
    std::string listing;
    std::vector<std::string> zero_padded;  // the texts of zero-padded values
    bool pads_decimals = false;
    // Of the line being written: whether every value, its spelling repaired, has three digits,
    // and how many of them begin with 0.
    bool three_digits = true;
    std::size_t with_zero = 0;
    std::size_t values_on_line = 0;
    const auto end_line = [&] {
        if (three_digits && with_zero > 0 && with_zero < values_on_line) {
            pads_decimals = true;
        }
        three_digits = true;
        with_zero = 0;
        values_on_line = 0;
    };
    unsigned line_number = 0;
    std::size_t on_line = 0;
    for (std::size_t at = 0; at + 1 < size; at += 2) {
        const unsigned value = data[at];
        const unsigned style = data[at + 1];
        if (at == 0 || (style & 64) != 0 || on_line == 30) {
            if (at > 0) {
                listing += crlf ? "\r\n" : "\n";
                end_line();
            }
            line_number += 10;
            listing += decimal(line_number) + ((style & 128) != 0 ? "\t" : " ") + keyword + " ";
            on_line = 0;
        } else {
            const unsigned separator = (style >> 3 & 7) % 5;
            listing += separator == 4 ? " : " + keyword + " " : separators[separator];
        }
        std::string text;
        std::string repaired;  // its spelling once that is repaired
        switch ((style & 7) % 6) {
            case 0:
                text = decimal(value);
                break;
            case 1:
                text = in_base(value, 10, 3);
                if (text[0] == '0') {
                    zero_padded.push_back(text);
                    pads_decimals = pads_decimals || text.find_first_of("89") != std::string::npos;
                }
                break;
            case 2:
                text = "0x" + in_base(value, 16, 2);
                break;
            case 3:
                text = "&H" + in_base(value, 16, 2);
                repaired = "0x" + in_base(value, 16, 2);
                break;
            case 4:
                text = "$" + in_base(value, 16, 2);
                repaired = "0x" + in_base(value, 16, 2);
                break;
            default:
                text = "&O" + in_base(value, 8, 1);
                repaired = decimal(value);
                break;
        }
        listing += text;
        repaired = repaired.empty() ? text : repaired;
        three_digits = three_digits && repaired.size() == 3 && repaired[1] != 'x';
        with_zero += repaired[0] == '0' ? 1U : 0U;
        ++values_on_line;
        ++on_line;
    }
    if (!listing.empty()) {
        listing += crlf ? "\r\n" : "\n";
        end_line();
    }

    // Where nothing shows that the listing pads decimals, a zero-padded value is read as quorbel
    // reads it, in octal.
    std::string expected;
    std::size_t padded_at = 0;
    std::size_t octal_readings = 0;
    for (std::size_t at = 0; at + 1 < size; at += 2) {
        const unsigned style = data[at + 1];
        unsigned value = data[at];
        if ((style & 7) % 6 == 1 && value < 100) {
            const std::string& text = zero_padded[padded_at++];
            if (!pads_decimals) {
                value = static_cast<unsigned>(std::stoul(text, nullptr, 8));
                octal_readings += data[at] >= 8 ? 1 : 0;
            }
        }
        expected += static_cast<char>(value);
    }

    const quorbel::RepairedListing repaired = quorbel::repair_listing(listing);
    const quorbel::testing::Outcome converted =
        quorbel::testing::program_run(quorbel::testing::chunks_of(repaired.text, 512), false,
                                      quorbel::testing::OutputFault::none);
    check(converted.status == 0, "the repaired listing does not convert with status 0");
    check(converted.file == expected, "the repaired listing converts to other bytes than meant");
    const KeepingSink findings = check_of(repaired.text);
    check(findings.errors == 0, "the repaired listing has an error");
    check(findings.warnings == octal_readings,
          "the repaired listing draws other warnings than zero-padded values read in octal");
    const quorbel::RepairedListing again = quorbel::repair_listing(repaired.text);
    check(again.repairs == 0 && again.text == repaired.text, "a repaired listing repairs again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 20000) {
        return 0;
    }
    if ((data[0] & 1) == 0) {
        check_any_listing(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    } else {
        check_typed_listing(data + 1, size - 1, (data[0] & 2) != 0, (data[0] & 4) != 0);
    }
    return 0;
}
