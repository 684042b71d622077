#include "driver/text_output.h"

#include <cstddef>

namespace quorbel {

void write_text_line(ByteSink& sink, const char* text) {
    // An echo goes out in one write: a line holds at most one LF, its last byte, so its echo is
    // at most 498 bytes, CR LF for that LF and CR LF after the line, 502 in all.
    unsigned char block[512];
    std::size_t used = 0;
    const auto put = [&](char byte) {
        if (used + 2 > sizeof block) {
            // Standard output's failures are not the run's: see text_output.h.
            (void)sink.write_all(block, used);
            used = 0;
        }
        if (byte == '\n') {
            block[used++] = '\r';
        }
        block[used++] = static_cast<unsigned char>(byte);
    };

    for (; *text != '\0'; ++text) {
        put(*text);
    }
    put('\n');
    (void)sink.write_all(block, used);  // as above
}

}  // namespace quorbel
