/*
 * Walks the values of one `DATA` statement with `next_data_byte` and warns where the bytes may
 * surprise the listing's author. Each value read is checked for a misleading leading 0; when no
 * further value can be read, `value_list_stop` gives the reason, and at most one warning explains
 * it. The result is the number of bytes the list gives, whatever was warned of.
 */
#include "checker/value_list_check.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "checker/meant_numbers.h"
#include "checker/messages.h"
#include "listing/basic_line.h"
#include "listing/number_extent.h"
#include "listing/number_reader.h"
#include "listing/statement_scanner.h"
#include "listing/value_list_stop.h"
#include "listing/whitespace.h"

namespace quorbel {
namespace {

// The text to write in place of a value in another dialect's syntax, when there is one.
std::optional<std::string> text_of(const std::optional<MeantValue>& meant) {
    // Messages need only the replacement text, not where the replaced text ends.
    return meant ? std::optional<std::string>(meant->text) : std::nullopt;
}

// Made for a single call: it holds `warn` by reference, so the callback must outlive it.
class ValueListCheck {
  public:
    ValueListCheck(StatementsRead read, const ValueWarning& warn) : read_(read), warn_(warn) {}

    // `position` moves on only after a successful read. So it still stands before the value when
    // `check_leading_zero` looks at it, and after the loop it is where the failed read began, from
    // which the reason is worked out.
    std::size_t check_values(const char* keyword_at, const char* position) {
        std::size_t count = 0;
        std::uint8_t byte = 0;
        for (const char* next; (next = next_data_byte(byte, position)) != nullptr;
             position = next) {
            check_leading_zero(position, byte);
            ++count;
        }
        check_list_end(keyword_at, position, count);
        return count;
    }

  private:
    void check_leading_zero(const char* position, std::uint8_t byte) {
        const std::optional<ZeroPaddedNumber> number = zero_padded_number(position);
        // Silent when both readings agree, as with `007`; `010` warns because 10 is not 8. A
        // decimal too large for 32 bits is an empty optional, which equals no byte, so it warns as
        // well.
        if (!number || (!number->split() && number->decimal == byte)) {
            return;  // also -0 and -00, whose decimal reading is 0 as well
        }
        // The quote runs to the last decimal digit, so `092` is shown whole though only its 0 was
        // read. An empty rest tells the message that the number did not split.
        warn(number->start,
             messages::leading_zero(
                 messages::quoted(number->start, number->decimal_end), byte,
                 number->split() ? std::string(number->octal_end, number->decimal_end) : "",
                 number->decimal_byte()));
    }

    void check_list_end(const char* keyword_at, const char* position, std::size_t count) {
        const ListStop stop = value_list_stop(position);
        const char* const text = stop.text;
        switch (stop.reason) {
            case StopReason::none:
                return;
            case StopReason::end_of_text:
                // Reaching the end is the normal finish; only a list without a single value is
                // worth a warning.
                if (count == 0) {
                    warn(keyword_at, messages::no_value());
                }
                return;
            case StopReason::above_255: {
                const NumberExtent extent = number_extent(text);
                const char* end = nullptr;
                const std::uint32_t value = parse_unsigned(text, end);
                // Negative numbers arrive under this reason too, so the sign is looked at first,
                // and the value as read is left out of their message.
                if (*extent.start == '-') {
                    warn(text,
                         messages::value_negative(messages::quoted(extent.start, extent.end)));
                } else {
                    warn(text, messages::value_above_255(
                                   messages::number_as_written(extent.start, extent.end, value)));
                }
                return;
            }
            // The number has no value that could be shown, so only its text is quoted.
            case StopReason::overflow: {
                const NumberExtent extent = number_extent(text);
                warn(text, messages::value_overflows(messages::quoted(extent.start, extent.end)));
                return;
            }
            case StopReason::no_number:
                check_text_after_list(keyword_at, position, text, count);
                return;
        }
    }

    // The byte at the stop chooses the explanation. Cases that explain it return; those that break
    // fall through to the general message at the end.
    void check_text_after_list(const char* keyword_at, const char* position, const char* text,
                               std::size_t count) {
        switch (*text) {
            case ':':
                // Where only the first statement is read, the second `DATA` is the loss to report,
                // and the warning points at that keyword. It takes the place of the warning about
                // an empty first statement.
                if (read_ == StatementsRead::first_only &&
                    match_data_keyword(text + 1) != nullptr) {
                    warn(skip_spaces(text + 1), messages::second_statement());
                } else if (count == 0) {
                    warn(keyword_at, messages::no_value());
                }
                return;
            case '\'':
                if (count == 0) {
                    warn(keyword_at, messages::no_value());
                }
                return;
            case ',':
                check_comma(position, text, count);
                return;
            case '.':
                warn(text, messages::decimal_point(messages::quoted_word(text)));
                return;
            case '$':
            case '&':
                // A `$` or `&` that opens no such value breaks out to the general message.
                if (const std::optional<OtherDialectValue> other = other_dialect_value(text)) {
                    const std::string quoted = messages::quoted_word(text);
                    const std::optional<std::string> meant = text_of(other->meant);
                    // Being above 255 is asked first, since no replacement can be offered then.
                    warn(text, other->above_255    ? messages::other_dialect_above_255(quoted)
                               : other->base == 16 ? messages::other_hexadecimal(quoted, meant)
                                                   : messages::other_octal(quoted, meant));
                    return;
                }
                break;
            default:
                if (is_letter(*text)) {
                    warn(text, opens_with_rem(text)
                                   ? messages::comment_without_colon(messages::quoted_word(text))
                                   : messages::word(messages::quoted_word(text)));
                    return;
                }
                break;
        }
        warn(text, messages::no_number(messages::quoted_word(text)));
    }

    // A comma where a value should stand: the list's first, a second one after a value, or one
    // that a tab or another whitespace byte but a space kept from its value.
    void check_comma(const char* position, const char* text, std::size_t count) {
        // Must come first: once a value has been read, `position[-1]` below is a byte of the list.
        if (count == 0) {
            warn(text, messages::comma_before_first_value());
            return;
        }
        const char* const whitespace = skip_spaces(position);
        // In `1,,2` nothing but spaces can stand between the value's own comma and this one. If
        // `skip_spaces` stops short of the comma instead, as in `1` and a tab and `,2`, another
        // whitespace byte is in the way.
        if (position[-1] == ',' || whitespace == text) {
            warn(text, messages::empty_entry());
            return;
        }
        // Never a space here, as `whitespace_name` requires, since the spaces were skipped.
        warn(whitespace, messages::whitespace_before_comma(*whitespace));
    }

    void warn(const char* at, std::string message) { warn_(at, std::move(message)); }

    StatementsRead read_;
    const ValueWarning& warn_;
};

}  // namespace

// `keyword` is only where a warning about the whole statement points; reading starts at `values`.
std::size_t check_value_list(const char* keyword, const char* values, StatementsRead read,
                             const ValueWarning& warn) {
    return ValueListCheck(read, warn).check_values(keyword, values);
}

}  // namespace quorbel
