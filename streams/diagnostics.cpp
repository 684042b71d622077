/*
 * Messages are put together whole in a string, then handed to the sink by report_text in a single
 * write_all call whose result is dropped, so no caller learns of a failed write.
 */
#include "streams/diagnostics.h"

#include <string>

#include "streams/shown_bytes.h"

namespace quorbel {

void report_failure(ByteSink& standard_error, std::string_view program, std::string_view name,
                    std::string_view reason) {
    std::string message(program);
    if (name.empty()) {
        // An empty name shows as nothing, and names no file for any reason but that.
        message += ": the file name is empty\n";
        report_text(standard_error, message);
        return;
    }
    message += ": ";
    message += shown_name(name);
    message += ": ";
    message += reason;
    message += '\n';
    report_text(standard_error, message);
}

void report_failure(ByteSink& standard_error, std::string_view program, std::string_view name,
                    SystemError error) {
    // The text is a string_view, so this picks the overload above and does not call itself.
    report_failure(standard_error, program, name, error.text());
}

std::string count_of(std::uint64_t count, std::string_view noun) {
    std::string text = std::to_string(count) + ' ';
    text += noun;
    // Zero takes the s too: "0 lines".
    if (count != 1) {
        text += 's';
    }
    return text;
}

std::string byte_name(char byte) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // Where char is signed, a byte from 0x80 up is negative, and its shifted value would index
    // before the start of digits. For 0x1A the indexes are 1 and 10, giving '1' and 'A'.
    const auto value = static_cast<unsigned char>(byte);
    return {'0', 'x', digits[value >> 4], digits[value & 0xFU]};
}

void report_text(ByteSink& standard_error, std::string_view text) {
    // Standard error's own failure has nowhere left to be reported.
    (void)standard_error.write_all(reinterpret_cast<const unsigned char*>(text.data()),
                                   text.size());
}

}  // namespace quorbel
