// data_lines writes the DATA statements of a whole BASIC program as a listing that quorbel
// converts to the bytes the program READs from them, first line to last, for the values 0 to 255.
// Each program line that holds DATA gives one listing line under its own number, or more when
// its values need more than one listing line holds.
#pragma once

#include <string>
#include <string_view>

#include "checker/finding.h"
#include "checker/listing_check.h"

namespace quorbel {

struct DataLines {
    std::string listing;
    // lines: the program's lines read; bytes: those the listing gives; errors and warnings: the
    // findings of those kinds handed on.
    CheckTotals totals;
};

// The program is read as BASIC reads a program typed in or saved as text:
//
// - A line ends at a LF, a CR LF or a CR alone; a byte 0x1A ends the program. A NUL byte ends
//   the text of its line, as it does for quorbel.
// - A line opens with its number in decimal digits, a leading 0 included; a line without one,
//   or with one above 2147483647, is no line of the program and is left out, with a warning.
// - BASIC keeps its lines in the order of their numbers, and a line replaces an earlier one of
//   its number: the listing's lines are in that order, with a warning where a line's place
//   moves DATA or drops them.
// - The statements of a line are split as read_basic_statement splits them; a DATA statement
//   gives the values that next_data_byte reads from its text, and the check of its value list
//   warns where that ends before the statement does (a quoted string, a decimal point, ...).
//
// A line whose only DATA statement is its first is written as it is, with its own line end,
// when quorbel reads it so: under its own number, whole (499 bytes at most) and with that
// keyword. Every other line with DATA is written as "NUMBER DATA " and the values of its DATA
// statements as written, in order, those of one statement with what separates them as it
// stands and the statements' joined by a comma; a note tells so at each DATA written so. A
// listing line's number is the program line's, or when that cannot be (line 0, or a number that
// the values of the line before took), the one after the number before it, with a note; values
// that do not fit in 499 bytes go on in a line under the next number, and a value whose text
// alone would not fit is written in decimal. Only when no number up to 2147483647 is left are
// values not written, which is an error.
//
// A program that holds no DATA statement gives an empty listing, with a warning.
//
// Findings go to `findings` in the order of the program's text, every line and column counted
// as the program's lines are framed here.
DataLines data_lines(std::string_view program, FindingSink& findings);

}  // namespace quorbel
