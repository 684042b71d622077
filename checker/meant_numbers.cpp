#include "checker/meant_numbers.h"

#include "listing/number_extent.h"
#include "listing/number_reader.h"
#include "listing/whitespace.h"

namespace quorbel {
namespace {

constexpr bool is_letter_or_digit(char byte) {
    return is_letter(byte) || (byte >= '0' && byte <= '9');
}

// The value in `base` that the letters and digits from `digits` on give, written with `prefix`
// in this listing's syntax: meant when they read as one number of 0 to 255 to their end.
OtherDialectValue value_with_prefix(unsigned base, const char* prefix, const char* digits) {
    const char* end = digits;
    while (is_letter_or_digit(*end)) {
        ++end;
    }
    if (end == digits) {
        return {base, std::nullopt};
    }
    std::string candidate = prefix;
    candidate.append(digits, end);
    const char* const candidate_end = candidate.c_str() + candidate.size();
    // The extent of a number runs to its last digit also when its value overflows.
    if (number_extent(candidate.c_str()).end != candidate_end) {
        return {base, std::nullopt};
    }
    const char* read_end = nullptr;
    const std::uint32_t value = parse_unsigned(candidate.c_str(), read_end);
    if (read_end != candidate_end || value > UINT8_MAX) {
        return {base, std::nullopt, true};
    }
    return {base, MeantValue{candidate, end}};
}

}  // namespace

std::optional<ZeroPaddedNumber> zero_padded_number(const char* position) {
    const NumberExtent octal = number_extent(position);
    if (octal.base != 8) {
        return std::nullopt;
    }
    ZeroPaddedNumber number{octal.start, octal.digits,        octal.end,
                            octal.end,   *octal.start == '-', std::nullopt};
    const char* significant = octal.digits;
    while (*significant == '0') {
        ++significant;
    }
    // Only zeros, or zeros and then no decimal digit: the decimal reading is 0 as well.
    const NumberExtent decimal = number_extent(significant);
    // The start differs when whitespace was skipped, as in `0 5`, and the digits differ when a
    // sign follows, as in `0-5`.
    if (decimal.start != significant || decimal.digits != significant || decimal.base != 10) {
        number.decimal_end = significant;
        number.decimal = 0U;
        return number;
    }
    number.decimal_end = decimal.end;
    const char* end = nullptr;
    const std::uint32_t value = parse_unsigned(significant, end);
    // An end that has not moved means no value was read, so `decimal` stays empty.
    if (end != significant) {
        number.decimal = value;
    }
    return number;
}

std::optional<OtherDialectValue> other_dialect_value(const char* text) {
    if (text[0] == '$') {
        return value_with_prefix(16, "0x", text + 1);
    }
    if (text[0] == '&' && (text[1] == 'h' || text[1] == 'H')) {
        return value_with_prefix(16, "0x", text + 2);
    }
    if (text[0] == '&' && (text[1] == 'o' || text[1] == 'O')) {
        OtherDialectValue octal = value_with_prefix(8, "0", text + 2);
        if (octal.meant) {
            const char* end = nullptr;
            octal.meant->text = std::to_string(parse_unsigned(octal.meant->text.c_str(), end));
        }
        return octal;
    }
    return std::nullopt;
}

}  // namespace quorbel
