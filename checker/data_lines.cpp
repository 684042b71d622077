/*
 * Turns a BASIC program into a listing in two passes. The first parses each program line and
 * stores it in a map by line number, where a later line takes the place of an earlier one of the
 * same number. The second walks the map in rising order and writes the lines with DATA, copying a
 * line unchanged where quorbel would read it the same and otherwise rebuilding it from its values.
 * Findings from both passes are held back and reported in file order at the end. The parsed
 * statements hold pointers into the stored program text, which must therefore stay put until the
 * writing is done.
 */
#include "checker/data_lines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "checker/messages.h"
#include "checker/value_list_check.h"
#include "listing/basic_line.h"
#include "listing/limits.h"
#include "listing/line_verdict.h"
#include "listing/number_extent.h"
#include "listing/statement_scanner.h"
#include "listing/whitespace.h"

namespace quorbel {
namespace {

// Counts decimal digits by dividing by 10 until one is left: 2147483647 gives 10. The number must
// not be negative.
constexpr std::size_t digits(std::int64_t number) {
    return number < 10 ? 1 : 1 + digits(number / 10);
}

// The most bytes of a value's text beside the longest header, "2147483647 DATA ".
constexpr auto max_value_text = static_cast<std::ptrdiff_t>(
    max_line_length - digits(largest_line_number) - (sizeof " DATA " - 1));

// One line of the program, NUL-terminated, without its line end.
struct ProgramLine {
    // Pointers into this text are kept, so it must not be changed or moved once parsing has begun.
    std::string text;
    // A lone CR, or a last line without an end, gets "\n".
    const char* line_end;  // "\n" or "\r\n" to write after it
    std::uint64_t line;    // in the file, from 1
};

// Splits at LF, CR LF or a lone CR. "10 DATA 1\r\n20" gives a first line that ends at offset 9,
// then a second that starts at offset 11 and runs to the end of the text. A line end at the very
// end adds no empty line after it.
std::vector<ProgramLine> program_lines(std::string_view program) {
    // Without that byte, find gives npos and the whole program is kept.
    program = program.substr(0, program.find(end_of_input_byte));
    std::vector<ProgramLine> lines;
    for (std::size_t at = 0; at < program.size();) {
        const std::size_t end = std::min(program.find_first_of("\r\n", at), program.size());
        const bool crlf = program.compare(end, 2, "\r\n") == 0;
        lines.push_back(
            {std::string(program.substr(at, end - at)), crlf ? "\r\n" : "\n", lines.size() + 1});
        // After an unterminated last line this goes one past the size, which ends the loop.
        at = end + (crlf ? 2 : 1);
    }
    return lines;
}

// A value as written, and the byte it gives.
struct Value {
    const char* start;      // its sign or first digit
    const char* end;        // just past its last digit
    // Equal to start for the first value of a statement, so that the text between is empty.
    const char* separator;  // where the text between it and the value before it begins
    std::uint8_t byte;
};

// One DATA statement; it may have no values. Notes about the statement point at the keyword.
struct DataStatement {
    const char* keyword;
    std::vector<Value> values;
};

// A line of the program with its DATA statements, which point into its source's text.
struct NumberedLine {
    const ProgramLine* source;
    std::uint32_t number;
    const char* number_end;
    bool data_opens_it;  // its first statement is DATA
    std::vector<DataStatement> statements;
};

// Holds the state of a single conversion. The result is moved out at the end, so write may be
// called once.
class DataLinesWriter {
  public:
    explicit DataLinesWriter(std::string_view program) : lines_(program_lines(program)) {}

    DataLines write(FindingSink& sink) {
        // Every line is read before the first is written, because a later line can still replace
        // an earlier one.
        for (const ProgramLine& line : lines_) {
            read_line(line);
        }
        bool any_data = false;
        for (const auto& [number, line] : program_) {
            // Set before the line is written, so that running out of numbers is not also reported
            // as a program without DATA.
            any_data = any_data || !line.statements.empty();
            if (!line.statements.empty() && !write_line(line)) {
                break;
            }
        }
        if (!any_data) {
            // Where the program ends: the line after its last, or its last line's end.
            const EditorPosition end =
                lines_.empty() ? EditorPosition{} : EditorPosition{lines_.back().line + 1, 1};
            result_.totals.count(Severity::warning);
            findings_.push_back({end, Severity::warning, messages::no_data_statement()});
        }
        // Writing follows the line numbers, not the file, so its findings come out of file order.
        // The stable sort keeps findings at the same position in the order they were made.
        std::stable_sort(
            findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
                return a.position.line != b.position.line ? a.position.line < b.position.line
                                                          : a.position.column < b.position.column;
            });
        for (const Finding& finding : findings_) {
            sink.report(finding);
        }
        // Counts the lines of the program, blank and replaced ones included, not those of the
        // listing.
        result_.totals.lines = lines_.size();
        return std::move(result_);
    }

  private:
    // The pointer must lie in this line's own text, as the column is its byte offset plus 1: in
    // "10 DATA 1" the D at offset 3 is column 4.
    void report(Severity severity, const ProgramLine& line, const char* at, std::string message) {
        result_.totals.count(severity);
        findings_.push_back({{line.line, static_cast<std::uint64_t>(at - line.text.c_str()) + 1},
                             severity,
                             std::move(message)});
    }

    // Blank lines are passed over silently. A line without a number, or with one that does not
    // fit, is reported and left out of the program.
    void read_line(const ProgramLine& line) {
        const char* const text = line.text.c_str();
        const BasicLineNumber number = read_basic_line_number(text);
        if (number.end == nullptr) {
            if (!line_is_blank(text)) {
                report(Severity::warning, line, skip_whitespace(text),
                       messages::program_line_without_number());
            }
            return;
        }
        const char* const number_start = skip_whitespace(text);
        if (!number.fits) {
            report(Severity::warning, line, number_start,
                   messages::program_line_number_too_large(
                       messages::quoted(number_start, number.end)));
            return;
        }
        NumberedLine numbered{&line, number.value, number.end, false, {}};
        // The first statement starts where the number ends, which is how the test inside the loop
        // tells whether DATA opens the line.
        for (const char* at = number.end; at != nullptr;) {
            const BasicStatement statement = read_basic_statement(at);
            if (statement.values != nullptr) {
                numbered.data_opens_it = numbered.data_opens_it || at == number.end;
                numbered.statements.push_back(read_statement(line, statement));
            }
            at = statement.next;
        }
        // Lines without DATA are placed too, since they can replace a line that has some. It comes
        // after the statements are read, because the warnings depend on them.
        place(std::move(numbered), number_start);
    }

    // Goes over the list twice: the first pass is for its warnings alone, the second collects the
    // values.
    DataStatement read_statement(const ProgramLine& line, const BasicStatement& statement) {
        (void)check_value_list(statement.start, statement.values, StatementsRead::all,
                               [&](const char* at, std::string message) {
                                   report(Severity::warning, line, at, std::move(message));
                               });
        DataStatement data{statement.start, {}};
        std::uint8_t byte = 0;
        const char* position = statement.values;
        for (const char* next; (next = next_data_byte(byte, position)) != nullptr;
             position = next) {
            // Measured from the position before the value was read, so the extent is that of the
            // value just converted to a byte. In "7 , 8" the second value has the separator " , ".
            const NumberExtent extent = number_extent(skip_spaces(position));
            const char* const separator =
                data.values.empty() ? extent.start : data.values.back().end;
            data.values.push_back({extent.start, extent.end, separator, byte});
        }
        return data;
    }

    // Where BASIC keeps the line: in the order of the numbers, in place of one of its number.
    void place(NumberedLine line, const char* number_start) {
        const ProgramLine& source = *line.source;
        const auto earlier = program_.find(line.number);
        // Replacing a line that had DATA is reported even when the new line has none, as its bytes
        // are lost either way. This must come before the map is updated, while the earlier line
        // can still be looked up.
        if (earlier != program_.end() && !earlier->second.statements.empty()) {
            report(Severity::warning, source, number_start,
                   messages::program_line_replaced(line.number, earlier->second.source->line));
        } else if (!line.statements.empty() && line.number < greatest_number_) {
            report(Severity::warning, source, number_start,
                   messages::program_line_out_of_order(line.number, greatest_number_));
        }
        if (!line.statements.empty()) {
            greatest_number_ = std::max(greatest_number_, line.number);
        }
        program_.insert_or_assign(line.number, std::move(line));
    }

    // Whether quorbel reads the line as it stands as its one DATA statement, under `number`.
    bool reads_as_it_stands(const NumberedLine& line, std::int32_t number) const {
        if (!line.data_opens_it || line.statements.size() != 1 ||
            line.source->text.size() > max_line_length ||
            static_cast<std::uint32_t>(number) != line.number) {
            return false;
        }
        // Puts the line to the converter's own test, with the last number written as the one
        // before it. Both readers must also agree on where the number ends, or the rest of the
        // line could be read differently.
        const LineVerdict verdict = judge_line(line.source->text.c_str(), last_number_);
        return verdict.kind == LineKind::statement && verdict.number == number &&
               verdict.after_number == line.number_end;
    }

    // The number that the next listing line takes, at least `wanted`; false when none is left.
    bool next_number(std::int64_t wanted, std::int32_t& number) const {
        // Worked out in 64 bits, so that adding 1 to the largest line number cannot overflow. With
        // 20 written last, a wanted 20 becomes 21.
        const std::int64_t next = std::max<std::int64_t>(wanted, std::int64_t{last_number_} + 1);
        if (next > largest_line_number) {
            return false;
        }
        number = static_cast<std::int32_t>(next);
        return true;
    }

    // Writes the listing lines of one program line; false when no line number is left.
    bool write_line(const NumberedLine& line) {
        const ProgramLine& source = *line.source;
        const char* const text = source.text.c_str();
        std::int32_t number = 0;
        if (!next_number(line.number, number)) {
            report(Severity::error, source, skip_whitespace(text), messages::no_line_number_left());
            return false;
        }
        if (static_cast<std::uint32_t>(number) != line.number) {
            report(Severity::note, source, skip_whitespace(text),
                   messages::program_line_renumbered(line.number, number));
        }
        if (reads_as_it_stands(line, number)) {
            result_.listing += source.text;
            result_.listing += source.line_end;
            add_bytes(line.statements.front());
            last_number_ = number;
            return true;
        }

        // Notes why the line is not copied as it stands, at most once per statement. A line whose
        // sole reason is its new number gets nothing here, as the renumbering was noted above.
        for (std::size_t i = 0; i < line.statements.size(); ++i) {
            const char* const keyword = line.statements[i].keyword;
            if (i > 0) {
                report(Severity::note, source, keyword, messages::data_joined(number));
            } else if (!line.data_opens_it) {
                report(Severity::note, source, keyword, messages::data_after_statement(number));
            } else if (source.text.size() > max_line_length) {
                report(Severity::note, source, keyword, messages::data_line_too_long(number));
            } else if (static_cast<std::uint32_t>(number) == line.number &&
                       line.statements.size() == 1) {
                report(Severity::note, source, keyword, messages::data_line_rewritten(number));
            }
        }

        // All the DATA statements of the line run together into one list, which is cut into
        // further lines where it grows too long.
        std::string written = header(number);
        bool empty = true;  // no value yet in `written`
        for (const DataStatement& statement : line.statements) {
            for (std::size_t i = 0; i < statement.values.size(); ++i) {
                const Value& value = statement.values[i];
                // A value whose text would not fit beside the longest header is written in
                // decimal digits, which fit beside any.
                std::string item = value.end - value.start > max_value_text
                                       ? std::to_string(value.byte)
                                       : std::string(value.start, value.end);
                // Within a statement the original text between values is kept; a plain comma joins
                // one statement to the next.
                std::string separator =
                    i > 0 ? std::string(value.separator, value.start) : std::string(",");
                // Also covers a first statement without values, which would otherwise leave a
                // comma at the head of the list.
                if (empty) {
                    separator.clear();
                }
                // The first value of a line needs no test: the longest header is 16 bytes, and the
                // item was kept short enough to fit beside it.
                if (written.size() + separator.size() + item.size() > max_line_length && !empty) {
                    // Must come before the next number is taken, because it records the number
                    // just used, from which the next one counts.
                    end_line(written, source, number);
                    if (!next_number(0, number)) {
                        report(Severity::error, source, value.start,
                               messages::no_line_number_left());
                        // The lines already ended stay in the listing; this value and those after
                        // it are not written.
                        return false;
                    }
                    report(Severity::note, source, value.start, messages::values_continued(number));
                    written = header(number);
                    // The continuation starts its own list, so the separator before this value is
                    // dropped.
                    separator.clear();
                }
                written += separator + item;
                empty = false;
                ++result_.totals.bytes;
            }
        }
        // A DATA statement with no values is written too, as "10 DATA".
        if (empty) {
            written.pop_back();  // the space after the keyword, before no value
        }
        end_line(written, source, number);
        return true;
    }

    static std::string header(std::int32_t number) { return std::to_string(number) + " DATA "; }

    // Every rebuilt line ends here, so that the last number keeps step with the listing; the
    // unchanged copy sets it itself.
    void end_line(const std::string& written, const ProgramLine& source, std::int32_t number) {
        result_.listing += written;
        result_.listing += source.line_end;
        last_number_ = number;
    }

    // Needed for lines copied unchanged; rebuilt lines count their bytes value by value.
    void add_bytes(const DataStatement& statement) {
        result_.totals.bytes += statement.values.size();
    }

    // Filled by the constructor and left alone afterwards, since the map's lines point into it.
    std::vector<ProgramLine> lines_;
    // Its sorted keys give the order of writing.
    std::map<std::uint32_t, NumberedLine> program_;
    std::uint32_t greatest_number_ = 0;  // of the lines with DATA read so far
    std::vector<Finding> findings_;
    // Starting at 0, it makes 1 the lowest number a listing line can take.
    std::int32_t last_number_ = 0;  // of the last listing line written
    DataLines result_;
};

}  // namespace

// The program's text is copied into the writer, so nothing in the result refers to the caller's
// view.
DataLines data_lines(std::string_view program, FindingSink& findings) {
    return DataLinesWriter(program).write(findings);
}

}  // namespace quorbel
