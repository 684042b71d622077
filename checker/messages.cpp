/*
 * Builds the text of each finding as a plain string, keeping no state, so a caller may use the
 * functions in whatever order it likes. Text from the listing is first made fit to show by
 * `quoted`, `quoted_word`, `quoted_excerpt` or `number_as_written`, and the message functions then
 * put that result into their sentence as it stands, with no quoting of their own. Shared endings
 * (the stop, the end of the list, the advice on numbering and line length) come from the helpers
 * at the top and bring their own leading colon or semicolon, so a message is built by plain
 * joining.
 */
#include "checker/messages.h"

#include <cstring>
#include <string_view>

#include "driver/exit_status.h"
#include "listing/limits.h"
#include "listing/whitespace.h"
#include "streams/diagnostics.h"
#include "streams/shown_bytes.h"

namespace quorbel::messages {
namespace {

// Counted in bytes of the listing before shown_bytes escapes them, so the shown text can be longer
// than this.
constexpr std::size_t max_quoted_word = 24;

// Begins with a colon to follow the thing found, and ends without a stop so that advice can follow
// after a semicolon.
const char* const list_ends = ": the value list ends here, and the rest of the line gives no bytes";

// Said of the first error alone: quorbel reads no line after it, so it never meets the others.
std::string stops(ExitStatus status, bool stops_here) {
    // The number shown is the enumerator's own value, so the message follows the enum. A later
    // error gets an empty string, and its message closes up without a gap.
    return stops_here
               ? ": quorbel stops here with status " + std::to_string(static_cast<int>(status))
               : "";
}

// Taken from the constant that sets the limit, so messages that name it cannot drift from it.
std::string largest_number() {
    return std::to_string(largest_line_number);
}

// "the line is longer than 499 bytes", with the limit.
std::string longer_than_a_line() {
    // The opening of a message, with no punctuation at its end: the callers go on with a comma.
    return "the line is longer than " + count_of(max_line_length, "byte");
}

// The closing advice of a message, which is why it begins with a semicolon.
std::string within_a_line() {
    return "; keep each line within " + count_of(max_line_length, "byte");
}

std::string renumber(std::int32_t previous) {
    return previous == 0 ? "; the first line number must be at least 1"
                         : "; number the line above " + std::to_string(previous);
}

// A file name as one word of a command line, shown as messages show names: between double
// quotes when it holds any byte that a shell might read otherwise.
std::string command_word(std::string_view name) {
    // The test runs on the shown form, the one that a reader would copy. A shown name with a space
    // in it goes between double quotes, and one made of the listed characters alone stays bare.
    const std::string shown = shown_name(name);
    const bool plain = shown.find_first_not_of(
                           "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                           "0123456789._-+,=@%:/\\") == std::string::npos;
    return plain ? shown : '"' + shown + '"';
}

// The program's name with its extension, if it has one, made .bin; never the name itself.
std::string converted_name(std::string_view name) {
    // With no separator find_last_of gives npos, and adding 1 wraps it to 0, the start of the
    // name. For `games/demo.bas` this is 6.
    const std::size_t part = name.find_last_of("/\\") + 1;
    const std::size_t dot = name.rfind('.');
    // A dot counts only past the first character of the last path part. `games/demo.bas` is cut to
    // `games/demo`, but `.profile` (dot at `part`) and `dir.d/game` (dot before `part`) are kept
    // whole and just gain the extension.
    std::string converted(
        name.substr(0, dot != std::string_view::npos && dot > part ? dot : name.size()));
    converted += ".bin";
    // `demo.bin` would come out as itself, and the suggested command would then write to the file
    // it reads; it becomes `demo.bin.bin` instead.
    return converted == name ? converted + ".bin" : converted;
}

}  // namespace

// `whitespace` must be a whitespace byte other than a space: the default takes whatever the cases
// leave, so a space would be named as a line feed.
std::string whitespace_name(char whitespace) {
    switch (whitespace) {
        case '\t':
            return "a tab";
        case '\r':
            return "a carriage return";
        case '\v':
            return "a vertical tab";
        case '\f':
            return "a form feed";
        default:
            return "a line feed";
    }
}

// `end` must not lie before `begin`, since the cast would turn a negative length into a huge one.
// The length is given, not searched for, so a NUL within the range does not cut it short.
std::string quoted(const char* begin, const char* end) {
    return '`' + shown_bytes({begin, static_cast<std::size_t>(end - begin)}, NonAscii::escaped) +
           '`';
}

// Needs text that ends in a NUL, which is what stops the scan at the end of a line. If `at`
// already stands on a stopping byte, there is nothing between the backquotes.
std::string quoted_word(const char* at) {
    const char* end = at;
    const auto in_word = [](char byte) {
        return byte != '\0' && byte != ',' && byte != ':' && !is_whitespace(byte);
    };
    while (in_word(*end) && static_cast<std::size_t>(end - at) < max_quoted_word) {
        ++end;
    }
    // Tells a word cut by the limit from one that ended there: 24 letters and then a comma are
    // shown whole, while a 25th letter brings the dots. Reading `*end` stays within the text,
    // because each byte passed was not the NUL.
    const bool longer = in_word(*end);
    std::string text = quoted(at, end);
    // Inserting before the last character puts the dots inside the closing backquote.
    return longer ? text.insert(text.size() - 1, "...") : text;
}

// Unlike `quoted_word`, this does not stop at commas, colons or whitespace: the caller has chosen
// the range, and only its length is limited. Exactly 24 bytes still fit uncut.
std::string quoted_excerpt(const char* begin, const char* end) {
    if (static_cast<std::size_t>(end - begin) <= max_quoted_word) {
        return quoted(begin, end);
    }
    std::string text = quoted(begin, begin + max_quoted_word);
    return text.insert(text.size() - 1, "...");
}

// The texts are compared, not the values, so any other spelling gets its value beside it: `010`
// with the value 8 gives "`010` (8)", while `12` with the value 12 stays "`12`".
std::string number_as_written(const char* begin, const char* end, std::uint32_t value) {
    const std::string written(begin, end);
    const std::string decimal = std::to_string(value);
    return written == decimal ? quoted(begin, end) : quoted(begin, end) + " (" + decimal + ")";
}

// The order is the same in the line number errors that give advice: what is wrong, then the stop
// if this is the first error, then what to write.
std::string no_line_number(std::int32_t previous, bool stops_here) {
    return "the line has no line number" + stops(ExitStatus::out_of_order, stops_here) +
           renumber(previous);
}

// `number` is text, so a number too large for an integer can still be shown as it was written.
std::string line_number_overflows(const std::string& number, bool stops_here) {
    return "line number " + number + " is too large" + stops(ExitStatus::out_of_order, stops_here) +
           "; line numbers go up to " + largest_number();
}

std::string line_number_negative(const std::string& number, bool stops_here) {
    return "line number " + number + " is negative" + stops(ExitStatus::out_of_order, stops_here) +
           "; line numbers are 1 to " + largest_number();
}

std::string line_number_above_limit(const std::string& number, bool stops_here) {
    return "line number " + number + " is above " + largest_number() +
           ", which quorbel counts as negative" + stops(ExitStatus::out_of_order, stops_here);
}

std::string line_number_not_above(const std::string& number, std::int32_t previous,
                                  bool stops_here) {
    if (previous == 0) {
        return "line number " + number + " is not above 0" +
               stops(ExitStatus::out_of_order, stops_here) + renumber(previous);
    }
    return "line number " + number + " is not greater than " + std::to_string(previous) +
           ", the line number before it" + stops(ExitStatus::out_of_order, stops_here) +
           renumber(previous);
}

std::string octal_line_number(const std::string& written, std::uint32_t value) {
    return "; a leading 0 makes an octal number, so " + written + " is read as line " +
           std::to_string(value);
}

// `whitespace` goes to `whitespace_name`, so it must not be a space; spaces are allowed here
// anyway.
std::string whitespace_before_keyword(const std::string& number, char whitespace, bool stops_here) {
    return whitespace_name(whitespace) + " stands between line number " + number +
           " and `DATA`, where only spaces may" + stops(ExitStatus::missing_keyword, stops_here);
}

std::string nothing_after_line_number(const std::string& number, bool stops_here) {
    return "line number " + number + " has no `DATA` after it" +
           stops(ExitStatus::missing_keyword, stops_here);
}

// `found` opens the sentence as given, so it must come quoted or named already.
std::string no_keyword(const std::string& number, const std::string& found, bool stops_here) {
    return found + " stands where `DATA` should, after line number " + number +
           stops(ExitStatus::missing_keyword, stops_here);
}

std::string whole_program(std::string_view file_name) {
    // Standard input has no name, so `-` stands for it. A name that begins with a dash gets `-- `
    // before it, as in `-- -demo.bas`, so that it is not taken for an option.
    const std::string program =
        file_name.empty() ? "-" : (file_name[0] == '-' ? "-- " : "") + command_word(file_name);
    // Without a name there is nothing to derive the output's name from, so a fixed one is used.
    const std::string converted =
        file_name.empty() ? "out.bin" : command_word(converted_name(file_name));
    return "this looks like a whole BASIC program: `quorbel-check --data-lines " + program +
           " | quorbel " + converted + "` converts its `DATA` statements";
}

// `reason` is a whole message, with its own stop and advice, set inside this one; the advice on
// line length comes last because it removes the cause.
std::string long_line_rejected(std::uint64_t column, const std::string& reason) {
    return longer_than_a_line() + ", and quorbel reads it from column " + std::to_string(column) +
           " on as a line of its own: " + reason + within_a_line();
}

std::string long_line_read_as_own_line(std::uint64_t column, std::int32_t number) {
    return longer_than_a_line() + ", and quorbel reads it from column " + std::to_string(column) +
           " on as a line of its own, line " + std::to_string(number) + within_a_line();
}

// `rest` decides the wording. `010` comes with the value 8, an empty `rest` and decimal 10, and
// ends "; write 10, or 8 if the octal value is meant". `092` comes with 0, `92` and decimal 92:
// "is read as 0 and then 92", and ends "; write 92".
std::string leading_zero(const std::string& written, std::uint32_t value, const std::string& rest,
                         std::optional<std::uint32_t> decimal) {
    std::string text = written + " is read as " + std::to_string(value);
    if (!rest.empty()) {
        text += " and then " + rest +
                ": a leading 0 makes an octal number, which stops before an 8 or a 9";
    } else {
        text += ": a leading 0 makes an octal number";
    }
    // Without a decimal reading that fits a byte no advice is given: `0300` is read as 192, and
    // its decimal 300 would end the list.
    if (decimal) {
        text += "; write " + std::to_string(*decimal);
        // A number that split holds an 8 or a 9, so it cannot have been meant as octal, and the
        // second choice is left out.
        if (rest.empty()) {
            text += ", or " + std::to_string(value) + " if the octal value is meant";
        }
    }
    return text;
}

// `number` may carry its value, which shows why a hexadecimal number is too big: "`0x1FF` (511)".
std::string value_above_255(const std::string& number) {
    return number + " is above 255" + list_ends;
}

std::string value_negative(const std::string& number) {
    return number + " is negative" + list_ends + "; a value is 0 to 255";
}

std::string value_overflows(const std::string& number) {
    return number + " is too large" + list_ends + "; a value is 0 to 255";
}

// The first literal is made a string because it and `list_ends` are both plain pointers, which +
// cannot join; the next function does the same.
std::string empty_entry() {
    return std::string("a second comma leaves an empty entry") + list_ends;
}

std::string comma_before_first_value() {
    return std::string("a comma stands before the first value") + list_ends;
}

std::string whitespace_before_comma(char whitespace) {
    return whitespace_name(whitespace) + " before a comma" + list_ends +
           "; write a space or nothing before the comma";
}

// `text` starts at the point itself, so for `1.5` it is the quoted `.5`.
std::string decimal_point(const std::string& text) {
    return "a decimal point, " + text + ", is no part of a number" + list_ends +
           "; values are whole numbers";
}

// `instead` is the exact text to write, so `&HFF` gets "write hexadecimal as 0xFF"; without one,
// only the general rule can be given.
std::string other_hexadecimal(const std::string& text, const std::optional<std::string>& instead) {
    std::string message = text + " is no number" + list_ends;
    if (instead) {
        message += "; write hexadecimal as " + *instead;
    } else {
        message += "; write hexadecimal with 0x";
    }
    return message;
}

// The replacement is the value in decimal, so `&O17` gets "write its value, 15": a form with a
// leading 0 would bring a warning of its own.
std::string other_octal(const std::string& text, const std::optional<std::string>& instead) {
    return text + " is no number" + list_ends +
           (instead ? "; write its value, " + *instead
                    : std::string("; write octal with a leading 0"));
}

std::string other_dialect_above_255(const std::string& text) {
    return text + " is no number" + list_ends +
           "; its value is above 255, and would end the list in any form";
}

std::string comment_without_colon(const std::string& word) {
    return word + " is no number" + list_ends + "; write `:` before a comment";
}

// Within the body `word` is the parameter, which hides the function's name.
std::string word(const std::string& word) {
    return "the word " + word + " is no number" + list_ends;
}

// The general wording, for text that none of the more exact messages explains.
std::string no_number(const std::string& text) {
    return text + " is no number" + list_ends;
}

std::string second_statement() {
    return "quorbel reads one statement per line, so this second `DATA` gives no bytes; give it "
           "a line of its own";
}

std::string no_value() {
    return "`DATA` has no value: this line gives no bytes";
}

std::string program_line_without_number() {
    return "the line has no line number, so it is no line of the program: it is left out";
}

std::string program_line_number_too_large(const std::string& number) {
    return "line number " + number + " is above " + largest_number() +
           ", which no listing line can be numbered: the line is left out";
}

std::string program_line_replaced(std::uint32_t number, std::uint64_t file_line) {
    const std::string line = std::to_string(number);
    return "line " + line +
           " is given again: BASIC keeps the last line of a number alone, so "
           "the `DATA` of line " +
           line + " in line " + std::to_string(file_line) + " of the file are not read";
}

std::string program_line_out_of_order(std::uint32_t number, std::uint32_t greatest) {
    const std::string line = std::to_string(number);
    const std::string before = std::to_string(greatest);
    return "line " + line + " comes after line " + before +
           " in the file: BASIC keeps its lines in the order of their numbers, so the `DATA` of "
           "line " +
           line + " are read before those of line " + before;
}

std::string no_line_number_left() {
    return "no line number up to " + largest_number() +
           " is left for the values from here on: they are not written";
}

std::string no_data_statement() {
    return "the program holds no `DATA` statement that BASIC reads, so the listing is empty";
}

std::string program_line_renumbered(std::uint32_t number, std::int32_t written) {
    if (number == 0) {
        return "quorbel numbers lines from 1, so line 0 is written as line " +
               std::to_string(written);
    }
    return "line " + std::to_string(number) + " is written as line " + std::to_string(written) +
           ": a listing's line numbers rise, and the values before it took the numbers up to " +
           std::to_string(written - 1);
}

std::string data_after_statement(std::int32_t written) {
    return "this `DATA` follows another statement on its line: it is taken from here as a line "
           "of its own, line " +
           std::to_string(written);
}

// Unlike `data_after_statement`, no new line begins here: `written` is the line that the earlier
// values are in too.
std::string data_joined(std::int32_t written) {
    return "this `DATA` follows another on its line: its values are written after those before "
           "it, in the one line " +
           std::to_string(written);
}

std::string data_line_too_long(std::int32_t written) {
    return longer_than_a_line() +
           ", which quorbel reads in parts: its values are written as line " +
           std::to_string(written) + " anew, in lines of " + count_of(max_line_length, "byte") +
           " at most";
}

std::string data_line_rewritten(std::int32_t written) {
    const std::string line = std::to_string(written);
    return "quorbel reads this line otherwise than BASIC: it is written as `" + line +
           " DATA` and its values";
}

// `written` is the number of the line that takes the values over, not of the full one.
std::string values_continued(std::int32_t written) {
    return "a listing line holds " + count_of(max_line_length, "byte") +
           " at most: the values from here on go on in line " + std::to_string(written);
}

std::string nul_byte(const std::string& text_after) {
    return "a NUL byte ends the line for quorbel: the text after it, " + text_after +
           ", is never read; remove the NUL byte";
}

std::string lone_carriage_return(const std::string& statement, const std::string& number,
                                 std::optional<std::uint8_t> byte) {
    std::string text = "a carriage return alone does not end a line, so quorbel reads " +
                       statement + " after it as part of this line, where ";
    // Tests whether there is a byte, not its value, so a byte of 0 is still reported as written. A
    // statement's line number becomes a byte when the value list runs on into it.
    if (byte) {
        text += number + " becomes the byte " + byte_name(static_cast<char>(*byte)) +
                " and the rest gives no bytes";
    } else {
        text += "it gives no bytes";
    }
    return text +
           "; files from some older systems end their lines so: convert the line ends to LF or "
           "CR LF";
}

std::string text_after_end_marker() {
    const std::string byte = byte_name(end_of_input_byte);
    return "a byte " + byte +
           " ends the input here: quorbel never reads what follows it; remove "
           "the byte " +
           byte;
}

}  // namespace quorbel::messages
