// The wording of every finding, in the listing's own terms: the text as written between
// backquotes, the bytes or the stop that quorbel makes of it, and what to write instead where
// that helps. Only wording lives here; what is found is decided by the check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorbel::messages {

// The bytes from `begin` to `end` between backquotes, as shown_bytes shows them without UTF-8
// characters: a listing's text is bytes, whatever its letters were meant as.
std::string quoted(const char* begin, const char* end);

// A byte of the whitespace set by its name: "a tab", "a carriage return", ...
std::string whitespace_name(char whitespace);

// The word at `at` quoted: up to whitespace, a comma, a colon or the NUL, and at most 24 bytes,
// with "..." after a longer one.
std::string quoted_word(const char* at);

// The bytes from `begin` to `end` quoted, cut to 24 with "..." after them when there are more.
std::string quoted_excerpt(const char* begin, const char* end);

// A number as written, and its value in parentheses when the text is not that value in decimal.
std::string number_as_written(const char* begin, const char* end, std::uint32_t value);

// Errors: the lines that quorbel rejects. `number` is number_as_written's text; `previous` is the
// number of the last line accepted, 0 before the first. The first error of a listing, where
// `stops_here`, says that quorbel stops there with its status; the later ones do not.
std::string no_line_number(std::int32_t previous, bool stops_here);
std::string line_number_overflows(const std::string& number, bool stops_here);
std::string line_number_negative(const std::string& number, bool stops_here);
std::string line_number_above_limit(const std::string& number, bool stops_here);
std::string line_number_not_above(const std::string& number, std::int32_t previous,
                                  bool stops_here);
std::string octal_line_number(const std::string& written, std::uint32_t value);
std::string whitespace_before_keyword(const std::string& number, char whitespace, bool stops_here);
std::string nothing_after_line_number(const std::string& number, bool stops_here);
// `found` is the quoted word, or the name of the whitespace byte, that stands there instead.
std::string no_keyword(const std::string& number, const std::string& found, bool stops_here);

// The note after the first statement of BASIC where `DATA` should stand: the command line that
// converts the DATA statements of the whole program in `file_name`, empty for standard input,
// to a file of its name with .bin as its extension.
std::string whole_program(std::string_view file_name);

// The text from `column` on of a line longer than 499 bytes, which quorbel reads as a line of its
// own: rejected for `reason` (one of the errors above), or accepted with its line number.
std::string long_line_rejected(std::uint64_t column, const std::string& reason);
std::string long_line_read_as_own_line(std::uint64_t column, std::int32_t number);

// Warnings on values. `decimal` is the decimal reading of a number with a leading 0, when it is
// 0 to 255; `rest` is what quorbel reads after the octal digits, when it reads anything.
std::string leading_zero(const std::string& written, std::uint32_t value, const std::string& rest,
                         std::optional<std::uint32_t> decimal);
std::string value_above_255(const std::string& number);
std::string value_negative(const std::string& number);
std::string value_overflows(const std::string& number);
std::string empty_entry();
std::string comma_before_first_value();
std::string whitespace_before_comma(char whitespace);
std::string decimal_point(const std::string& text);
std::string other_hexadecimal(const std::string& text, const std::optional<std::string>& instead);
std::string other_octal(const std::string& text, const std::optional<std::string>& instead);
// A value with another dialect's prefix whose number is above 255 in that base.
std::string other_dialect_above_255(const std::string& text);
std::string comment_without_colon(const std::string& word);
std::string word(const std::string& word);
std::string no_number(const std::string& text);
std::string second_statement();
std::string no_value();

// Of a whole BASIC program's DATA statements written as a listing. `number` is a program line's
// number, `file_line` a line of the file, and `written` the number of the listing line written.
std::string program_line_without_number();
std::string program_line_number_too_large(const std::string& number);
std::string program_line_replaced(std::uint32_t number, std::uint64_t file_line);
std::string program_line_out_of_order(std::uint32_t number, std::uint32_t greatest);
std::string no_line_number_left();
std::string no_data_statement();
std::string program_line_renumbered(std::uint32_t number, std::int32_t written);
std::string data_after_statement(std::int32_t written);
std::string data_joined(std::int32_t written);
std::string data_line_too_long(std::int32_t written);
std::string data_line_rewritten(std::int32_t written);
std::string values_continued(std::int32_t written);

// Warnings on the input itself.
std::string nul_byte(const std::string& text_after);
// `statement` is read as part of the line before; `number`, its line number, gives `byte` where
// the line's value list goes on to it.
std::string lone_carriage_return(const std::string& statement, const std::string& number,
                                 std::optional<std::uint8_t> byte);
std::string text_after_end_marker();

}  // namespace quorbel::messages
