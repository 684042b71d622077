#include "checker/listing_repair.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "checker/meant_numbers.h"
#include "checker/memory_source.h"
#include "driver/line_reader.h"
#include "listing/line_verdict.h"
#include "listing/statement_scanner.h"
#include "listing/value_list_stop.h"
#include "listing/whitespace.h"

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

// The repairs of one listing's lines, in order, with the line numbers judged as the check judges
// them: a rejected line leaves the last line number as it was.
class LineRepair {
  public:
    explicit LineRepair(bool zero_padded_listing) : zero_padded_listing_(zero_padded_listing) {}

    // Repairs `text`, a line as quorbel reads it; only when `whole`, which it is unless it is a
    // part of a line longer than 499 bytes. The count of repairs.
    std::uint64_t repair(std::string& text, bool whole) {
        LineVerdict verdict = judge_line(text.c_str(), last_line_number_);
        std::uint64_t repairs = 0;
        if (verdict.kind == LineKind::missing_keyword && whole &&
            repair_keyword_spacing(text, verdict)) {
            verdict = judge_line(text.c_str(), last_line_number_);
            repairs = 1;
        }
        if (verdict.kind != LineKind::statement) {
            return repairs;
        }
        last_line_number_ = verdict.number;
        octal_repairs_.clear();
        return repairs + repair_values(text, offset(text, verdict.values), whole);
    }

    // Whether a value with a leading 0 that quorbel reads as two numbers, and whose decimal
    // reading is a byte, has been seen in a line read whole.
    bool zero_padding_seen() const { return zero_padding_seen_; }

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

    // Reads the values from `values` on, repairing each that has a clear repair, and the place
    // where the list ends, for as long as a repair there lets it go on.
    std::uint64_t repair_values(std::string& text, std::size_t values, bool whole) {
        std::uint64_t repairs = 0;
        std::size_t position = values;
        std::size_t last_value = values;  // where the last value read was read from
        std::size_t count = 0;
        for (;;) {
            const char* const at = text.c_str() + position;
            std::uint8_t byte = 0;
            const char* const next = next_data_byte(byte, at);
            if (next == nullptr) {
                // Read on from the value before the end, so that a separator repaired after it is
                // passed as the value's own.
                if (!whole || !repair_list_end(text, position, count)) {
                    return repairs;
                }
                ++repairs;
                position = count > 0 ? last_value : values;
                count -= count > 0 ? 1 : 0;
                continue;
            }
            if (repair_leading_zero(text, at, byte, whole)) {
                ++repairs;
                continue;  // and read the value again from the same place
            }
            last_value = position;
            position = offset(text, next);
            ++count;
        }
    }

    // Whether a value that starts at `start` was written from &O: its leading 0 means octal.
    bool is_octal_repair(std::size_t start) const {
        return std::find(octal_repairs_.begin(), octal_repairs_.end(), start) !=
               octal_repairs_.end();
    }

    // A value with a leading 0 at `at`, which quorbel reads as `byte`.
    bool repair_leading_zero(std::string& text, const char* at, std::uint8_t byte, bool whole) {
        const std::optional<ZeroPaddedNumber> number = zero_padded_number(at);
        if (!whole || !number || is_octal_repair(offset(text, number->start))) {
            return false;
        }
        const std::optional<std::uint32_t> decimal = number->decimal_byte();
        const bool found = number->split() || number->decimal != byte;
        if (!found || !decimal || !(number->split() || zero_padded_listing_)) {
            return false;
        }
        // Repaired at once, so that a second repair of the listing sees no more of them.
        zero_padding_seen_ = zero_padding_seen_ || number->split();
        const std::size_t from = offset(text, number->digits);
        text.replace(from, offset(text, number->decimal_end) - from, std::to_string(*decimal));
        return true;
    }

    // The text where a list of `count` values ends early at `position`, repaired when a value
    // then follows; whether it was.
    bool repair_list_end(std::string& text, std::size_t position, std::size_t count) {
        const ListStop stop = value_list_stop(text.c_str() + position);
        if (stop.reason != StopReason::no_number) {
            return false;
        }
        const std::size_t at = offset(text, stop.text);
        std::string repaired = text;
        std::size_t value_at = at;  // where a value must then stand
        if (const std::optional<MeantValue> meant = value_in_another_dialect(stop.text)) {
            repaired.replace(at, offset(text, meant->end) - at, meant->text);
        } else if (*stop.text == ',') {
            // Whitespace other than spaces between a value and its comma; not a second comma.
            if (count == 0 || text[position - 1] == ',' ||
                skip_spaces(text.c_str() + position) == stop.text ||
                !respace(repaired, position, at)) {
                return false;
            }
            value_at = at + 1;
        } else if (*stop.text == ':' && match_data_keyword(stop.text + 1) != nullptr) {
            repaired.replace(at, offset(text, match_data_keyword(stop.text + 1)) - at, " ");
        } else {
            return false;
        }
        if (!read_whole(repaired) || !value_stands_at(repaired.c_str() + value_at)) {
            return false;
        }
        if (stop.text[0] == '&' && (stop.text[1] == 'o' || stop.text[1] == 'O')) {
            octal_repairs_.push_back(at);
        }
        text = repaired;
        return true;
    }

    // Whether a value, or one in another dialect's syntax, is the next thing at `position`.
    static bool value_stands_at(const char* position) {
        std::uint8_t byte = 0;
        return next_data_byte(byte, position) != nullptr ||
               value_in_another_dialect(skip_whitespace(position));
    }

    // &H55, $55 or &O17, as the value of 0 to 255 they stand for.
    static std::optional<MeantValue> value_in_another_dialect(const char* text) {
        if (text[0] == '$') {
            return hexadecimal_instead(text + 1);
        }
        if (text[0] == '&' && (text[1] == 'h' || text[1] == 'H')) {
            return hexadecimal_instead(text + 2);
        }
        if (text[0] == '&' && (text[1] == 'o' || text[1] == 'O')) {
            return octal_instead(text + 2);
        }
        return std::nullopt;
    }

    const bool zero_padded_listing_;
    bool zero_padding_seen_ = false;
    std::vector<std::size_t> octal_repairs_;  // where values written from &O start in the line
    std::int32_t last_line_number_ = 0;
};

struct Pass {
    RepairedListing repaired;
    bool zero_padding_seen = false;
};

// The listing with its lines repaired, framed as quorbel frames a file; what follows a byte 0x1A
// that ends it is kept as it is.
Pass repair_lines(std::string_view listing, bool zero_padded_listing) {
    MemorySource source(listing);
    LineReader reader(source, false);
    LineRepair repair(zero_padded_listing);
    Pass pass;
    char line[line_buffer_size];
    std::size_t listing_at = 0;
    bool continues = false;  // the line goes on from the one before, a part of a longer line
    while (reader.read_line(line) == LineResult::line) {
        const std::size_t length = reader.length();
        const bool ends_with_line_feed = line[length - 1] == '\n';
        // A CR LF in the file is a LF in the line.
        const bool carriage_return =
            ends_with_line_feed && listing[listing_at + length - 1] == '\r';
        std::string text(line, length);
        pass.repaired.repairs +=
            repair.repair(text, !continues && (ends_with_line_feed || length < max_line_length));
        continues = !ends_with_line_feed && length == max_line_length;
        if (carriage_return) {
            text.insert(text.size() - 1, 1, '\r');
        }
        pass.repaired.text += text;
        listing_at += length + (carriage_return ? 1 : 0);
    }
    pass.repaired.text.append(listing.substr(listing_at));
    pass.zero_padding_seen = repair.zero_padding_seen();
    return pass;
}

}  // namespace

RepairedListing repair_listing(std::string_view listing) {
    Pass pass = repair_lines(listing, false);
    if (pass.zero_padding_seen) {
        pass = repair_lines(listing, true);
    }
    return pass.repaired;
}

}  // namespace quorbel
