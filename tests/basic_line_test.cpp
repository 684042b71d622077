/*
 * Checks how a BASIC line is taken apart: first its decimal line number, then the statements after
 * it. Both tests run over tables of texts, and statements_of turns the chain of statements into
 * strings so that a whole line is compared at once.
 */
#include "listing/basic_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quorbel {
namespace {

// A number too large for 31 bits still has its end after the last digit, with value 0 and fits
// false; the 20-digit case would overflow 64 bits as well. The literal with \x80 is split in two
// because the hexadecimal escape would otherwise take in the digits 10.
TEST(BasicLineNumber, ReadsDecimalDigits) {
    const struct {
        std::string line;
        std::ptrdiff_t end;  // -1: no line number
        std::uint32_t value;
        bool fits;
    } cases[] = {
        {"10 PRINT", 2, 10, true},
        {"  \t10DATA 1", 5, 10, true},
        {"0010 DATA 1", 4, 10, true},  // no octal here: BASIC's numbers are decimal
        {"0 REM", 1, 0, true},
        {"0x10 DATA", 1, 0, true},
        {"2147483647 DATA", 10, 2147483647, true},
        {"2147483648 DATA", 10, 0, false},
        {"99999999999999999999", 20, 0, false},
        {"DATA 1", -1, 0, false},
        {"+10 DATA", -1, 0, false},
        {"", -1, 0, false},
        {"\x80"
         "10",
         -1, 0, false},
    };
    for (const auto& c : cases) {
        const BasicLineNumber number = read_basic_line_number(c.line.c_str());
        // Without a line number the null end is the whole answer, and value and fits are not
        // compared.
        if (c.end < 0) {
            EXPECT_EQ(number.end, nullptr) << '"' << c.line << '"';
            continue;
        }
        EXPECT_EQ(number.end, c.line.c_str() + c.end) << '"' << c.line << '"';
        EXPECT_EQ(number.value, c.value) << '"' << c.line << '"';
        EXPECT_EQ(number.fits, c.fits) << '"' << c.line << '"';
    }
}

// Each statement of the text after a line number: its own text, and for DATA the values' text
// (from the byte after the keyword to the statement's end) after a '='.
std::vector<std::string> statements_of(const std::string& text) {
    std::vector<std::string> statements;
    // The body runs at least once, so an empty text gives one empty statement, not an empty list.
    for (const char* at = text.c_str(); at != nullptr;) {
        const BasicStatement statement = read_basic_statement(at);
        EXPECT_LE(statement.start, statement.end);
        std::string shown(statement.start, statement.end);
        // The values start right after the keyword, blank included: "DATA 1" shows as "DATA 1= 1",
        // and "data3" as "data3=3".
        if (statement.values != nullptr) {
            shown += "=" + std::string(statement.values, statement.end);
        }
        statements.push_back(shown);
        // The next statement starts one byte past the end, over the colon, which also keeps this
        // loop moving forward. After a comment opened by an apostrophe there is no next statement,
        // although the end stands before the apostrophe.
        EXPECT_TRUE(statement.next == nullptr || statement.next == statement.end + 1);
        at = statement.next;
    }
    return statements;
}

// Inside DATA neither an apostrophe nor REM opens a comment, so a colon after them still splits
// the line, while after a REM statement it does not. A quote left open hides the colons up to the
// end of the line, and two colons in a row give an empty statement.
TEST(BasicStatement, SplitsALineAtColonsOutsideQuotes) {
    using Statements = std::vector<std::string>;
    const struct {
        std::string text;
        Statements statements;
    } cases[] = {
        {" DATA 1,2", {"DATA 1,2= 1,2"}},
        {" POKE 1,2: DATA 3,4", {"POKE 1,2", "DATA 3,4= 3,4"}},
        {"DATA 1:DATA 2::data3", {"DATA 1= 1", "DATA 2= 2", "", "data3=3"}},
        {" \tDATA 1", {"DATA 1= 1"}},
        {" DATAX", {"DATAX=X"}},
        {" DAT 1", {"DAT 1"}},
        {"", {""}},
        // quotes
        {" PRINT \"A:B\": DATA 1", {"PRINT \"A:B\"", "DATA 1= 1"}},
        {" DATA \"A:B\",1: DATA 2", {"DATA \"A:B\",1= \"A:B\",1", "DATA 2= 2"}},
        {" PRINT \"A:DATA 1", {"PRINT \"A:DATA 1"}},
        {" PRINT \"A\"\"B:C\": DATA 1", {"PRINT \"A\"\"B:C\"", "DATA 1= 1"}},
        // comments
        {" REM A: DATA 1", {"REM A: DATA 1"}},
        {" rem", {"rem"}},
        {" PRINT 1: REMARK: DATA 1", {"PRINT 1", "REMARK: DATA 1"}},
        {" PRINT 1 ' A: DATA 1", {"PRINT 1 "}},
        {" PRINT \"'\": DATA 1", {"PRINT \"'\"", "DATA 1= 1"}},
        {" DATA 1 ' A: DATA 2", {"DATA 1 ' A= 1 ' A", "DATA 2= 2"}},
        {" DATA 1 REM: DATA 2", {"DATA 1 REM= 1 REM", "DATA 2= 2"}},
        // DATA opens a statement or is no statement's keyword
        {" PRINT DATA: X=1", {"PRINT DATA", "X=1"}},
        {" IF A THEN DATA 1", {"IF A THEN DATA 1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(statements_of(c.text), c.statements) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace quorbel
