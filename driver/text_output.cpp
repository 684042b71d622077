#include "driver/text_output.h"

#include <cstddef>

namespace quorbel {

void write_text_line(ByteSink& sink, const char* text) {
    // Large enough for an echoed line of LFs alone, so that an echo goes out in one write.
    unsigned char block[1024];
    std::size_t used = 0;
    const auto put = [&](char byte) {
        if (used + 2 > sizeof block) {
            sink.write_all(block, used);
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
    sink.write_all(block, used);
}

}  // namespace quorbel
