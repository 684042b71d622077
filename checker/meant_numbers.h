// What a number was most likely meant as where quorbel reads its text otherwise: a number with a
// leading 0 read as the decimal its author wrote, and a value written with another dialect's
// prefix (&H or $ for hexadecimal, &O for octal) in this listing's own syntax. The check names
// these readings in its messages, and the repair writes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorbel {

// A number with a leading 0, which quorbel reads as octal up to its last octal digit, read
// instead as decimal: up to its last decimal digit, which an 8 or a 9 puts past the octal ones
// (quorbel reads `092` as 0 and then 92).
struct ZeroPaddedNumber {
    const char* start;        // the sign, or else the leading 0
    const char* digits;       // the leading 0
    const char* octal_end;    // just past the octal digits quorbel reads
    const char* decimal_end;  // just past the decimal digits
    bool negative;
    // The decimal value of the digits, unless it is too large for 32 bits.
    std::optional<std::uint32_t> decimal;

    // Whether quorbel reads the digits as two numbers.
    bool split() const { return decimal_end != octal_end; }
    // The decimal value to write in its place, when there is one that makes a byte.
    std::optional<std::uint32_t> decimal_byte() const {
        return !negative && decimal && *decimal <= UINT8_MAX ? decimal : std::nullopt;
    }
};

// The number that parse_unsigned reads at `position` (after whitespace), when it is octal.
std::optional<ZeroPaddedNumber> zero_padded_number(const char* position);

// A value of 0 to 255 in the listing's own syntax: `text`, to stand in place of the text up to
// `end`.
struct MeantValue {
    std::string text;
    const char* end;
};

// A value written with another dialect's prefix: &H or $ for hexadecimal, &O for octal.
struct OtherDialectValue {
    unsigned base = 0;  // 16 or 8
    // When the letters and digits after the prefix are a number of 0 to 255 in that base: for
    // hexadecimal, 0x and those letters and digits; for octal, the number in decimal (not with a
    // leading 0, which would make it look like a zero-padded decimal).
    std::optional<MeantValue> meant;
    // When they are one number in that base, but one above 255 (or too large for 32 bits), which
    // no form of it makes a byte.
    bool above_255 = false;
};

// The value with another dialect's prefix that `text` opens with, if it opens with one.
std::optional<OtherDialectValue> other_dialect_value(const char* text);

}  // namespace quorbel
