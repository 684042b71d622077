/*
 * Passes chunks on while looking for the first 0x1A. Bytes behind it in the same read are judged
 * at once. text_after_end_marker then consumes the source directly, so the reader must have
 * finished, or it would lose those bytes.
 */
#include "checker/end_marker_probe.h"

#include <cstring>

#include "listing/whitespace.h"
#include "streams/line_reader.h"

namespace quorbel {
namespace {

bool holds_text(const unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char byte = bytes[i];
        if (byte != static_cast<unsigned char>(end_of_input_byte) && byte != '\0' &&
            !is_whitespace(static_cast<char>(byte))) {
            return true;
        }
    }
    return false;
}

}  // namespace

Transfer EndMarkerProbe::read_chunk(unsigned char* buffer, std::size_t capacity) {
    const Transfer read = source_.read_chunk(buffer, capacity);
    if (read.count > 0 && !saw_end_marker_) {
        const std::size_t length = read.count;
        const void* const marker = std::memchr(buffer, end_of_input_byte, length);
        if (marker != nullptr) {
            saw_end_marker_ = true;
            // With the marker at index 4 of a 10-byte read, the 5 bytes from index 5 are judged.
            const auto after =
                static_cast<std::size_t>(static_cast<const unsigned char*>(marker) - buffer + 1);
            text_after_ = holds_text(buffer + after, length - after);
        }
    }
    return read;
}

bool EndMarkerProbe::text_after_end_marker() {
    // A null input never makes the loop wait, so the optional always holds a value here.
    return *text_after_end_marker(nullptr);
}

std::optional<bool> EndMarkerProbe::text_after_end_marker(InputReady* input) {
    unsigned char chunk[512];
    while (saw_end_marker_ && !text_after_ && !source_done_) {
        if (input != nullptr && !input->ready()) {
            // The members keep what was learned, so a later call resumes reading from here.
            return std::nullopt;
        }
        const Transfer read = source_.read_chunk(chunk, sizeof chunk);
        if (read.error || read.count == 0) {
            source_done_ = true;
            break;
        }
        text_after_ = holds_text(chunk, read.count);
    }
    return text_after_;
}

}  // namespace quorbel
