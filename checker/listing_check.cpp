#include "checker/listing_check.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checker/editor_position.h"
#include "checker/end_marker_probe.h"
#include "checker/meant_numbers.h"
#include "checker/messages.h"
#include "checker/value_list_check.h"
#include "listing/basic_line.h"
#include "listing/line_verdict.h"
#include "listing/number_extent.h"
#include "listing/number_reader.h"
#include "listing/statement_scanner.h"
#include "listing/value_list_stop.h"
#include "listing/whitespace.h"
#include "streams/line_reader.h"

namespace quorbel {
namespace {

// Whether a statement of BASIC stands at `at` in `line`: after the line number as BASIC reads
// it, in decimal digits alone, and opening with a letter (of a keyword or a variable), `?` for
// PRINT or `'` for a comment.
bool opens_statement(const char* line, const char* at) {
    const char first = *at;
    const char* const number_end = read_basic_line_number(line).end;
    return number_end != nullptr && skip_spaces(number_end) == at &&
           (is_letter(first) || first == '?' || first == '\'');
}

// The check of one listing, line by line, in the order quorbel reads it.
class ListingCheck {
  public:
    ListingCheck(FindingSink& findings, std::string_view file_name)
        : findings_(findings), file_name_(file_name) {}

    void check_line(const char* line, std::size_t length) {
        // Columns are worked out as offsets from line_, so it must be set before any rule runs.
        line_ = line;
        check_statement();
        check_lone_carriage_returns();
        // The rules work on text that ends at its first NUL, so a strlen short of length means
        // that a NUL stands inside the line.
        const char* const nul = line + std::strlen(line);
        const char* const end = line + length;
        if (nul != end) {
            check_nul(nul, end);
        }
        // A line's findings are made rule by rule; they are given in the order of their columns.
        std::stable_sort(line_findings_.begin(), line_findings_.end(),
                         [](const Finding& a, const Finding& b) {
                             return a.position.column < b.position.column;
                         });
        for (const Finding& finding : line_findings_) {
            findings_.report(finding);
        }
        line_findings_.clear();
        // This comes last: until here positions_ stands at the start of this line, which warn and
        // reject rely on.
        positions_.advance(line, length);
    }

    void report_text_after_end_marker() {
        totals_.count(Severity::warning);
        findings_.report({positions_.next(), Severity::warning, messages::text_after_end_marker()});
    }

    // The line count is taken from positions_ on request, so the pieces of one long line count
    // once and a last line without a LF counts too.
    CheckTotals totals() {
        totals_.lines = positions_.lines();
        return totals_;
    }

    void set_read_error(SystemError error) { totals_.read_error = error; }

  private:
    void report(Severity severity, EditorPosition position, std::string message) {
        totals_.count(severity);
        line_findings_.push_back({position, severity, std::move(message)});
    }

    void warn(const char* at, std::string message) {
        report(Severity::warning, positions_.at(static_cast<std::size_t>(at - line_)),
               std::move(message));
    }

    // A rejected line: quorbel stops at the first one; the check goes on as if it were absent.
    void reject(const char* at, const std::string& reason) {
        // From here on check_values still warns but adds nothing more to the byte total.
        stopped_ = true;
        // In a later piece of a long line the error stands at the start of the piece, wherever in
        // it the fault lies, and the message is given that column.
        if (positions_.continues_line()) {
            report(Severity::error, positions_.at(0),
                   messages::long_line_rejected(positions_.at(0).column, reason));
        } else {
            report(Severity::error, positions_.at(static_cast<std::size_t>(at - line_)), reason);
        }
    }

    void check_statement() {
        values_ = nullptr;
        const LineVerdict verdict = judge_line(line_, last_line_number_);
        const auto value = static_cast<std::uint32_t>(verdict.number);
        switch (verdict.kind) {
            case LineKind::blank:
                return;
            case LineKind::out_of_order:
                reject_line_number(number_extent(line_), value, verdict.after_number == line_);
                return;
            case LineKind::missing_keyword:
                reject_keyword(number_extent(line_), value, skip_spaces(verdict.after_number));
                return;
            case LineKind::statement:
                break;
        }
        last_line_number_ = verdict.number;
        values_ = verdict.values;
        if (positions_.continues_line()) {
            warn(line_,
                 messages::long_line_read_as_own_line(positions_.at(0).column, verdict.number));
        }
        const std::size_t count = check_value_list(
            skip_spaces(verdict.after_number), verdict.values, StatementsRead::first_only,
            [this](const char* at, std::string message) { warn(at, std::move(message)); });
        if (!stopped_) {
            totals_.bytes += count;
        }
    }

    // A line number as a message shows it: as written, with its value when that is not its
    // decimal reading; and when a leading 0 made it octal, written up to its last decimal digit,
    // with a note of how that was read.
    struct WrittenNumber {
        std::string text;
        std::string note;
    };

    static WrittenNumber written_line_number(const NumberExtent& extent, std::uint32_t value) {
        // 010 has the decimal reading 10 but the value 8, so it gets the note. 007 is 7 either way
        // and is shown like any other number.
        if (const auto octal = zero_padded_number(extent.start)) {
            if (octal->split() || octal->decimal != value) {
                const std::string written = messages::quoted(octal->start, octal->decimal_end);
                return {written, messages::octal_line_number(written, value)};
            }
        }
        return {messages::number_as_written(extent.start, extent.end, value), ""};
    }

    void reject_line_number(const NumberExtent& extent, std::uint32_t value, bool no_value) {
        if (extent.start == nullptr) {
            reject(skip_whitespace(line_), messages::no_line_number(last_line_number_, !stopped_));
            return;
        }
        if (no_value) {
            reject(extent.start, messages::line_number_overflows(
                                     messages::quoted(extent.start, extent.end), !stopped_));
            return;
        }
        const WrittenNumber number = written_line_number(extent, value);
        if (static_cast<std::int32_t>(value) < 0) {
            reject(extent.start, (*extent.start == '-'
                                      ? messages::line_number_negative(
                                            messages::quoted(extent.start, extent.end), !stopped_)
                                      : messages::line_number_above_limit(number.text, !stopped_)) +
                                     number.note);
            return;
        }
        reject(extent.start,
               messages::line_number_not_above(number.text, last_line_number_, !stopped_) +
                   number.note);
    }

    void reject_keyword(const NumberExtent& extent, std::uint32_t value, const char* keyword_at) {
        const WrittenNumber number = written_line_number(extent, value);
        if (is_whitespace(*keyword_at) && !line_is_blank(keyword_at) &&
            match_data_keyword(skip_whitespace(keyword_at)) != nullptr) {
            reject(keyword_at,
                   messages::whitespace_before_keyword(number.text, *keyword_at, !stopped_) +
                       number.note);
        } else if (line_is_blank(keyword_at)) {
            reject(keyword_at,
                   messages::nothing_after_line_number(number.text, !stopped_) + number.note);
        } else {
            const std::string found = is_whitespace(*keyword_at)
                                          ? messages::whitespace_name(*keyword_at)
                                          : messages::quoted_word(keyword_at);
            reject(keyword_at, messages::no_keyword(number.text, found, !stopped_) + number.note);
            // A BASIC statement after the line number: the first says where the DATA
            // statements of a whole program are converted from.
            if (!totals_.whole_program && opens_statement(line_, keyword_at)) {
                totals_.whole_program = true;
                report(Severity::note, positions_.at(static_cast<std::size_t>(keyword_at - line_)),
                       messages::whole_program(file_name_));
            }
        }
    }

    // A CR that is no part of a CR LF stays in its line, where it is whitespace. When the text
    // after it reads as a numbered statement, the listing is most likely one whose lines end with a
    // lone CR, as files from some older systems do; it is said once a line.
    void check_lone_carriage_returns() {
        for (const char* cr = std::strchr(line_, '\r'); cr != nullptr;
             cr = std::strchr(cr + 1, '\r')) {
            const char* after_number = nullptr;
            const char* const text = cr + 1;
            // Where a number ends is what matters here, not its value.
            (void)parse_unsigned(text, after_number);
            if (after_number != text && match_data_keyword(after_number) != nullptr) {
                const char* const statement = skip_whitespace(text);
                const NumberExtent number = number_extent(statement);
                warn(cr, messages::lone_carriage_return(
                             messages::quoted_excerpt(statement,
                                                      statement + std::strcspn(statement, "\r\n")),
                             messages::quoted(number.start, number.end), value_at(statement)));
                return;
            }
        }
    }

    // The byte that the line's value list makes of the number at `number`, when it goes on to it.
    std::optional<std::uint8_t> value_at(const char* number) const {
        std::uint8_t byte = 0;
        for (const char* position = values_; position != nullptr && position < number;) {
            const char* const next = next_data_byte(byte, position);
            if (next != nullptr && skip_whitespace(position) == number) {
                return byte;
            }
            position = next;
        }
        return std::nullopt;
    }

    // Warns once if text follows the first NUL, since the value list ends there. NULs and
    // whitespace alone are taken for padding and pass without a warning.
    void check_nul(const char* nul, const char* end) {
        const char* text_end = end;
        // The caller has found a NUL before end, so the line is not empty and end[-1] can be read.
        // The LF is left out of the excerpt.
        if (text_end[-1] == '\n') {
            --text_end;
        }
        for (const char* p = nul + 1; p < text_end; ++p) {
            if (*p != '\0' && !is_whitespace(*p)) {
                warn(nul, messages::nul_byte(messages::quoted_excerpt(nul + 1, text_end)));
                return;
            }
        }
    }

    FindingSink& findings_;
    std::vector<Finding> line_findings_;  // of the line being checked
    EditorPositions positions_;
    CheckTotals totals_;
    const char* line_ = nullptr;
    const char* values_ = nullptr;  // where the line's value list starts, if it has one
    // Signed and compared as quorbel compares line numbers.
    std::int32_t last_line_number_ = 0;
    bool stopped_ = false;  // an error has been found, where quorbel stops
    std::string_view file_name_;
};

}  // namespace

struct ListingCheckRun::State {
    State(ChunkSource& source, SourceKind kind, FindingSink& findings, std::string_view file_name)
        : probe(source),
          reader(kind == SourceKind::terminal ? source : probe, kind),
          check(findings, file_name),
          source_is_terminal(kind == SourceKind::terminal) {}

    EndMarkerProbe probe;
    LineReader reader;
    ListingCheck check;
    const bool source_is_terminal;
    bool ended = false;  // the reader has given its last line
    std::optional<CheckTotals> totals;
};

ListingCheckRun::ListingCheckRun(ChunkSource& source, SourceKind kind, FindingSink& findings,
                                 std::string_view file_name)
    : state_(std::make_unique<State>(source, kind, findings, file_name)) {}

ListingCheckRun::~ListingCheckRun() = default;

std::optional<CheckTotals> ListingCheckRun::check(InputReady* input) {
    State& state = *state_;
    while (!state.totals && !state.ended) {
        if (input != nullptr && !input->ready()) {
            return std::nullopt;
        }
        switch (state.reader.read_line()) {
            case LineResult::line:
                state.check.check_line(state.reader.line().text, state.reader.line().length);
                continue;
            case LineResult::ended:
                state.ended = true;
                continue;
            case LineResult::failed:
                state.check.set_read_error(state.reader.error());
                state.totals = state.check.totals();
                continue;
        }
    }
    if (!state.totals) {
        if (!state.source_is_terminal) {
            const std::optional<bool> text_after = state.probe.text_after_end_marker(input);
            if (!text_after) {
                return std::nullopt;
            }
            if (*text_after) {
                state.check.report_text_after_end_marker();
            }
        }
        state.totals = state.check.totals();
    }
    return state.totals;
}

CheckTotals check_listing(ChunkSource& source, SourceKind kind, FindingSink& findings,
                          std::string_view file_name) {
    ListingCheckRun run(source, kind, findings, file_name);
    return *run.check();
}

}  // namespace quorbel
