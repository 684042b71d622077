// A line of a whole BASIC program, as positions in its NUL-terminated text: its line number, the
// decimal digits after whitespace, then its statements, separated by `:` outside quotes. REM
// opening a statement, or a `'` outside quotes in any statement but DATA, makes the rest of the
// line a comment, in which no statement begins. No heap, no exceptions, no state.
#pragma once

#include <cstdint>

namespace quorbel {

struct BasicLineNumber {
    // Just past the digits; nullptr when the line does not open with a digit after whitespace.
    const char* end;
    // The digits' decimal value, which a leading 0 does not change; 0 when it is above
    // 2147483647, which no line can be numbered.
    std::uint32_t value;
    bool fits;  // the value is at most 2147483647
};

BasicLineNumber read_basic_line_number(const char* line);

struct BasicStatement {
    const char* start;  // the statement's first byte after spaces and tabs
    // Just past its own text: at the `:` that ends it, at a `'` that begins a comment, or at the
    // end of the text. A REM runs to the end of the text, and a DATA to its `:`, whatever stands
    // in between; a quoted string runs to its closing quote or to the end of the text.
    const char* end;
    // The next statement, just after the `:`; nullptr when no statement follows on the line.
    const char* next;
    // For a DATA statement (the keyword in either case, as match_data_keyword matches it), the
    // first byte after the keyword, where its values begin; nullptr for any other statement.
    const char* values;
};

// The statement that begins at `position`: just after the line number, or a statement's `next`.
BasicStatement read_basic_statement(const char* position);

// Whether the text at `text` opens with the keyword REM, in either case.
bool opens_with_rem(const char* text);

}  // namespace quorbel
