#include "checker/listing_repair.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "checker/meant_numbers.h"
#include "checker/memory_source.h"
#include "listing/line_verdict.h"
#include "listing/number_extent.h"
#include "listing/statement_scanner.h"
#include "listing/value_list_stop.h"
#include "listing/whitespace.h"
#include "streams/line_reader.h"

namespace quorbel {
namespace {

// The whitespace that stands for a space wherever quorbel asks for spaces alone. A CR is not
// among it: alone, it may be the line end of another system, which is no clear space.
constexpr bool stands_for_space(char byte) {
    return byte == '\t' || byte == '\v' || byte == '\f';
}

// Makes every byte from `begin` to `end` a space, when each is a space or stands for one; whether
// it did.
bool respace(std::string& text, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        if (text[i] != ' ' && !stands_for_space(text[i])) {
            return false;
        }
    }
    for (std::size_t i = begin; i < end; ++i) {
        text[i] = ' ';
    }
    return true;
}

// Whether a line that quorbel reads whole is still read whole: at most 499 bytes with its LF,
// and shorter than that without one, which is how a whole line without a LF is told from the
// first part of a longer one.
bool read_whole(const std::string& text) {
    const bool ends_with_line_feed = !text.empty() && text.back() == '\n';
    return text.size() + (ends_with_line_feed ? 0 : 1) <= max_line_length;
}

std::size_t offset(const std::string& text, const char* position) {
    return static_cast<std::size_t>(position - text.c_str());
}

// `text` with the `count` bytes at `at` replaced by `with`. (Built anew rather than by
// std::string::replace, which GCC 12 warns about at -O3 for no fault: its bug 105329.)
std::string replaced(const std::string& text, std::size_t at, std::size_t count,
                     std::string_view with) {
    std::string result = text.substr(0, at);
    result += with;
    result.append(text, at + count);
    return result;
}

// &H55, $55 or &O17, as the value of 0 to 255 it stands for.
std::optional<MeantValue> value_in_another_dialect(const char* text) {
    const std::optional<OtherDialectValue> other = other_dialect_value(text);
    return other ? other->meant : std::nullopt;
}

// Whether a value, or one in another dialect's syntax, is the next thing at `position`.
bool value_stands_at(const char* position) {
    std::uint8_t byte = 0;
    return next_data_byte(byte, position) != nullptr ||
           value_in_another_dialect(skip_whitespace(position));
}

// The two kinds of repair, made one after the other over the whole listing: first the spelling
// of list ends and keywords, which shows every value that quorbel would read once they are
// repaired; then leading zeros, which take in what the first showed of the whole listing.
enum class RepairKind { list_ends_and_keywords, leading_zeros };

// Whether the listing has been seen to pad decimals with leading zeros (see padding_seen).
enum class DecimalPadding { not_seen, seen };

// The repairs of one kind to a listing's lines, in order, with the line numbers judged as the
// check judges them: a rejected line leaves the last line number as it was.
class LineRepair {
  public:
    LineRepair(RepairKind kind, DecimalPadding padding)
        : kind_(kind), pads_decimals_(padding == DecimalPadding::seen) {}

    // Repairs `text`, a line as quorbel reads it; only when `whole`, which it is unless it is a
    // part of a line longer than 499 bytes. The count of repairs.
    std::uint64_t repair(std::string& text, bool whole) {
        LineVerdict verdict = judge_line(text.c_str(), last_line_number_);
        std::uint64_t repairs = 0;
        if (kind_ == RepairKind::list_ends_and_keywords &&
            verdict.kind == LineKind::missing_keyword && whole &&
            repair_keyword_spacing(text, verdict)) {
            verdict = judge_line(text.c_str(), last_line_number_);
            repairs = 1;
        }
        if (verdict.kind != LineKind::statement) {
            return repairs;
        }
        last_line_number_ = verdict.number;
        const std::size_t values = offset(text, verdict.values);
        if (kind_ == RepairKind::leading_zeros) {
            return repair_leading_zeros(text, values, whole);
        }
        repairs += repair_list_ends(text, values, whole);
        note_padding(text.c_str() + values);
        return repairs;
    }

    // Whether a line has shown, after the repairs of list ends and keywords, that the listing pads
    // decimals with leading zeros: by a value with a leading 0 that quorbel reads as two numbers
    // and whose decimal reading is a byte (092), or by values that are all written with three
    // digits, some with a leading 0 and some without (024,036,126).
    bool padding_seen() const { return padding_seen_; }

  private:
    // A tab, vertical tab or form feed where only spaces may stand before the keyword.
    static bool repair_keyword_spacing(std::string& text, const LineVerdict& verdict) {
        const char* const keyword_at = skip_spaces(verdict.after_number);
        if (!is_whitespace(*keyword_at) || line_is_blank(keyword_at)) {
            return false;
        }
        const char* const keyword = skip_whitespace(keyword_at);
        return match_data_keyword(keyword) != nullptr &&
               respace(text, offset(text, keyword_at), offset(text, keyword));
    }

    // Reads the values from `values` on, and repairs the place where the list ends, for as long
    // as a repair there lets it go on.
    static std::uint64_t repair_list_ends(std::string& text, std::size_t values, bool whole) {
        std::uint64_t repairs = 0;
        std::size_t position = values;
        std::size_t last_value = values;  // where the last value read was read from
        std::size_t count = 0;
        for (;;) {
            std::uint8_t byte = 0;
            const char* const next = next_data_byte(byte, text.c_str() + position);
            if (next != nullptr) {
                last_value = position;
                position = offset(text, next);
                ++count;
                continue;
            }
            if (!whole || !repair_list_end(text, position, count)) {
                return repairs;
            }
            ++repairs;
            // Read on from the value before the end, so that a separator repaired after it is
            // passed as that value's own.
            position = count > 0 ? last_value : values;
            count -= count > 0 ? 1 : 0;
        }
    }

    // The text where a list of `count` values ends early at `position`, repaired when a value
    // then follows; whether it was.
    static bool repair_list_end(std::string& text, std::size_t position, std::size_t count) {
        const ListStop stop = value_list_stop(text.c_str() + position);
        if (stop.reason != StopReason::no_number) {
            return false;
        }
        const std::size_t at = offset(text, stop.text);
        std::string repaired = text;
        std::size_t value_at = at;  // where a value must then stand
        if (const std::optional<MeantValue> meant = value_in_another_dialect(stop.text)) {
            repaired = replaced(text, at, offset(text, meant->end) - at, meant->text);
        } else if (*stop.text == ',') {
            // Whitespace other than spaces between a value and its comma; not a second comma.
            if (count == 0 || text[position - 1] == ',' ||
                skip_spaces(text.c_str() + position) == stop.text ||
                !respace(repaired, position, at)) {
                return false;
            }
            value_at = at + 1;
        } else if (*stop.text == ':' && match_data_keyword(stop.text + 1) != nullptr) {
            repaired =
                replaced(text, at, offset(text, match_data_keyword(stop.text + 1)) - at, " ");
        } else {
            return false;
        }
        if (!read_whole(repaired) || !value_stands_at(repaired.c_str() + value_at)) {
            return false;
        }
        text = repaired;
        return true;
    }

    void note_padding(const char* position) {
        std::size_t three_digits_with_zero = 0;
        std::size_t three_digits_without = 0;
        bool all_three_digits = true;
        std::uint8_t byte = 0;
        for (const char* next; (next = next_data_byte(byte, position)) != nullptr;
             position = next) {
            const NumberExtent extent = number_extent(position);
            const std::optional<ZeroPaddedNumber> number = zero_padded_number(position);
            if (number && number->split() && number->decimal_byte()) {
                padding_seen_ = true;
            }
            if (extent.start != extent.digits || extent.end - extent.start != 3) {
                all_three_digits = false;
            } else {
                ++(extent.base == 8 ? three_digits_with_zero : three_digits_without);
            }
        }
        if (all_three_digits && three_digits_with_zero > 0 && three_digits_without > 0) {
            padding_seen_ = true;
        }
    }

    // Reads the values from `values` on, each with a leading 0 as the decimal it was written as
    // where that has one clear meaning.
    std::uint64_t repair_leading_zeros(std::string& text, std::size_t values, bool whole) const {
        std::uint64_t repairs = 0;
        std::size_t position = values;
        for (;;) {
            const char* const at = text.c_str() + position;
            std::uint8_t byte = 0;
            const char* const next = next_data_byte(byte, at);
            if (next == nullptr) {
                return repairs;
            }
            if (whole && repair_leading_zero(text, at, byte)) {
                ++repairs;
                continue;  // and read the value again from the same place
            }
            position = offset(text, next);
        }
    }

    // A value with a leading 0 at `at`, which quorbel reads as `byte`: whether it was repaired.
    bool repair_leading_zero(std::string& text, const char* at, std::uint8_t byte) const {
        const std::optional<ZeroPaddedNumber> number = zero_padded_number(at);
        if (!number) {
            return false;
        }
        const std::optional<std::uint32_t> decimal = number->decimal_byte();
        const bool found = number->split() || number->decimal != byte;
        if (!found || !decimal || !(number->split() || pads_decimals_)) {
            return false;
        }
        const std::size_t from = offset(text, number->digits);
        text = replaced(text, from, offset(text, number->decimal_end) - from,
                        std::to_string(*decimal));
        return true;
    }

    const RepairKind kind_;
    const bool pads_decimals_;
    bool padding_seen_ = false;
    std::int32_t last_line_number_ = 0;
};

struct Pass {
    std::string text;
    std::uint64_t repairs = 0;
    bool padding_seen = false;
};

// The listing with its lines repaired, framed as quorbel frames a file; what follows a byte 0x1A
// that ends it is kept as it is.
Pass repair_lines(std::string_view listing, RepairKind kind, DecimalPadding padding) {
    MemorySource source(listing);
    LineReader reader(source, SourceKind::file_or_pipe);
    LineRepair repair(kind, padding);
    Pass pass;
    std::size_t listing_at = 0;
    bool continues = false;  // the line goes on from the one before, a part of a longer line
    while (reader.read_line() == LineResult::line) {
        const char* const line = reader.line().text;
        const std::size_t length = reader.line().length;
        const bool ends_with_line_feed = line[length - 1] == '\n';
        // A CR LF in the file is a LF in the line.
        const bool carriage_return =
            ends_with_line_feed && listing[listing_at + length - 1] == '\r';
        std::string text(line, length);
        pass.repairs +=
            repair.repair(text, !continues && (ends_with_line_feed || length < max_line_length));
        continues = !ends_with_line_feed && length == max_line_length;
        if (carriage_return) {
            text.insert(text.size() - 1, 1, '\r');
        }
        pass.text += text;
        listing_at += length + (carriage_return ? 1 : 0);
    }
    pass.text.append(listing.substr(listing_at));
    pass.padding_seen = repair.padding_seen();
    return pass;
}

}  // namespace

RepairedListing repair_listing(std::string_view listing) {
    RepairedListing repaired{std::string(listing), 0};
    DecimalPadding padding = DecimalPadding::not_seen;
    // Until nothing is left to repair: a repair that shortens a line can make room for one that
    // lengthens it, and a listing once seen to pad decimals stays so.
    for (;;) {
        const Pass list_ends =
            repair_lines(repaired.text, RepairKind::list_ends_and_keywords, padding);
        if (list_ends.padding_seen) {
            padding = DecimalPadding::seen;
        }
        const Pass zeros = repair_lines(list_ends.text, RepairKind::leading_zeros, padding);
        if (list_ends.repairs + zeros.repairs == 0) {
            return repaired;
        }
        repaired.repairs += list_ends.repairs + zeros.repairs;
        repaired.text = zeros.text;
    }
}

}  // namespace quorbel
