/*
 * Reads a written listing back and reports the first place where it departs from its form or its
 * bytes. The place in the listing, the count of bytes given back and the next line number advance
 * together, line by line. A line's raw text is checked first, then its verdict, then its values,
 * since the later checks rely on the pointers that judge_line gives for a statement.
 */
#include "testing/written_listing.h"

#include <cstdint>
#include <cstring>

#include "listing/line_verdict.h"
#include "listing/statement_scanner.h"
#include "listing/value_list_stop.h"
#include "streams/line_reader.h"

namespace quorbel::testing {

std::string judge_written_listing(const std::string& listing, const std::string& bytes,
                                  const ListingForm& form) {
    const std::string line_end = form.crlf ? "\r\n" : "\n";
    const char* const keyword = form.lower_case_keyword ? " data " : " DATA ";
    std::size_t at = 0;
    std::size_t listed = 0;
    std::int32_t last_line_number = 0;
    // Held in 64 bits, so that steps past the largest 32-bit line number cannot wrap round to a
    // number that a line does carry.
    std::uint64_t expected_number = form.start;
    // Empty bytes call for no line at all; the whole listing is then judged as the rest after the
    // last line.
    for (std::size_t line_index = 0; listed < bytes.size(); ++line_index) {
        const std::string where = "line " + std::to_string(line_index + 1) + ": ";
        const std::size_t end = listing.find(line_end, at);
        if (end == std::string::npos) {
            return where + "no line end";
        }
        // The line as the line reader delivers it, CR LF read as LF, with its NUL.
        const std::string delivered = listing.substr(at, end - at) + '\n';
        at = end + line_end.size();
        // The length counts the LF but not the CR of a CR LF ending.
        if (delivered.size() > max_line_length) {
            return where + "longer than 499 bytes";
        }
        // The explicit length 3 keeps the NUL in the searched set. In a form with LF endings, a
        // line that ends in CR LF keeps its CR here and is refused.
        if (delivered.find_first_of(std::string("\r\0\x1a", 3)) != std::string::npos) {
            return where + "a CR, a NUL or a 0x1A inside it";
        }
        const LineVerdict verdict = judge_line(delivered.c_str(), last_line_number);
        if (verdict.kind != LineKind::statement) {
            return where + "not a statement";
        }
        // The digits are compared as well as the value, so a leading blank or zero is refused even
        // where the number agrees.
        if (static_cast<std::uint64_t>(verdict.number) != expected_number ||
            std::string(delivered.c_str(), verdict.after_number) !=
                std::to_string(expected_number)) {
            return where + "not numbered " + std::to_string(expected_number) + " in decimal";
        }
        // The six bytes include the blank on either side of the keyword, and the values must start
        // at the second blank, 5 bytes after the number.
        if (std::strncmp(verdict.after_number, keyword, 6) != 0 ||
            verdict.values != verdict.after_number + 5) {
            return where + "the keyword is not written as the form says";
        }
        last_line_number = verdict.number;
        expected_number += form.step;

        // With 10 bytes and 4 per line, the lines must hold 4, 4 and 2 values.
        const std::size_t count = std::min<std::size_t>(form.per_line, bytes.size() - listed);
        const char* position = verdict.values;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t byte = 0;
            position = next_data_byte(byte, position);
            if (position == nullptr) {
                return where + "the list ends after " + std::to_string(i) + " values";
            }
            if (byte != static_cast<std::uint8_t>(bytes[listed + i])) {
                return where + "value " + std::to_string(i + 1) + " gives another byte";
            }
        }
        // The values asked for have been read, so a further value or other text before the line's
        // end is an error.
        if (value_list_stop(position).reason != StopReason::end_of_text) {
            return where + "more than the line's bytes";
        }
        listed += count;
    }
    const std::string rest = listing.substr(at);
    if (rest != (form.end_byte ? "\x1a" : "")) {
        return "after the last line: " + std::to_string(rest.size()) +
               " bytes other than the form's";
    }
    return "";
}

}  // namespace quorbel::testing
