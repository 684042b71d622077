/*
 * Builds each line by copying ready-made pieces from a table of 256 entries that the constructor
 * fills for one form. Bytes 1 and 255 in decimal, numbered 10, give "10 DATA 1,255" and a LF, 14
 * bytes in all.
 */
#include "lister/line_writer.h"

#include <charconv>
#include <cstring>

namespace quorbel {

std::string value_text(std::uint8_t value, ValueBase base) {
    switch (base) {
        case ValueBase::hexadecimal: {
            const char* const digits = "0123456789ABCDEF";
            return {'0', 'x', digits[value >> 4], digits[value & 15]};
        }
        case ValueBase::octal: {
            // A leading 0 makes the number octal; 0 itself is that 0 alone.
            std::string text = "0";
            char digits[3];
            const auto written = std::to_chars(digits, digits + 3, value, 8);
            return value == 0 ? text : text.append(digits, written.ptr);
        }
        case ValueBase::decimal:
            break;
    }
    return std::to_string(value);
}

LineWriter::LineWriter(const ListingForm& form) : crlf_(form.crlf) {
    for (unsigned value = 0; value < 256; ++value) {
        // The longest text, such as 0xFF or 0377, takes 5 bytes with its comma, which leaves the
        // entry's last byte free for the length.
        const std::string text = value_text(static_cast<std::uint8_t>(value), form.base) + ',';
        std::memcpy(entries_[value].text, text.data(), text.size());
        entries_[value].text[entry_size - 1] = static_cast<char>(text.size());
    }
    std::memcpy(keyword_, form.lower_case_keyword ? " data " : " DATA ", 6);
}

std::size_t LineWriter::write_line(char* out, std::uint32_t number, const unsigned char* bytes,
                                   std::size_t count) const {
    char* position = std::to_chars(out, out + 10, number).ptr;
    std::memcpy(position, keyword_, entry_size);
    position += 6;
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = entries_[bytes[i]];
        // Copies all 8 bytes but advances by the length alone, so the next entry or the line end
        // overwrites the surplus; after the last entry it spills past the line, which `room`
        // allows for.
        std::memcpy(position, entry.text, entry_size);
        position += static_cast<unsigned char>(entry.text[entry_size - 1]);
    }
    // The comma after the last value becomes the line end.
    if (crlf_) {
        // Needs `count` to be at least 1: with no values this would replace the keyword's trailing
        // space.
        position[-1] = '\r';
        *position++ = '\n';
    } else {
        position[-1] = '\n';
    }
    return static_cast<std::size_t>(position - out);
}

}  // namespace quorbel
