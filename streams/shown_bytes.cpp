#include "streams/shown_bytes.h"

#include <cstddef>
#include <cstdint>

namespace quorbel {
namespace {

// Characters that change how the rest of a line shows: the line and paragraph separators and
// the marks, embeddings, overrides and isolates of bidirectional text.
bool moves_text(std::uint32_t code_point) {
    return code_point == 0x200E || code_point == 0x200F || code_point == 0x2028 ||
           code_point == 0x2029 || (code_point >= 0x202A && code_point <= 0x202E) ||
           (code_point >= 0x2066 && code_point <= 0x2069);
}

// The length of the valid UTF-8 sequence of a printable character that starts `text`, or 0: the
// shortest form of a code point from U+00A0 up, no surrogate, none above U+10FFFF, and none that
// moves text. The C1 controls, U+0080 to U+009F, are shown escaped, since some terminals obey
// them.
std::size_t printable_sequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code_point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07U;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0U) != 0x80U) {
            return 0;
        }
        code_point = (code_point << 6) | (byte(i) & 0x3FU);
    }
    constexpr std::uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = code_point >= shortest[length] && code_point <= 0x10FFFF &&
                       (code_point < 0xD800 || code_point > 0xDFFF);
    return valid && code_point >= 0xA0 && !moves_text(code_point) ? length : 0;
}

}  // namespace

std::string shown_bytes(std::string_view bytes, NonAscii non_ascii, Backslash backslash) {
    const bool utf8_characters = non_ascii == NonAscii::utf8_characters;
    const bool backslash_as_is = backslash == Backslash::as_is;
    static constexpr char hex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto byte = static_cast<std::uint8_t>(bytes.front());
        std::size_t taken = 1;
        if (byte == '\\' && !backslash_as_is) {
            shown += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            shown += bytes.front();
        } else if (const std::size_t length =
                       utf8_characters && byte >= 0x80 ? printable_sequence(bytes) : 0;
                   length > 0) {
            shown += bytes.substr(0, length);
            taken = length;
        } else {
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0xFU];
        }
        bytes.remove_prefix(taken);
    }
    return shown;
}

}  // namespace quorbel
