#include "driver/line_reader.h"

#include <cerrno>

namespace quorbel {
namespace {

constexpr unsigned char end_of_input_byte = 0x1A;

}  // namespace

LineResult LineReader::read_line(char (&line)[line_buffer_size]) {
    std::size_t length = 0;
    while (length < max_line_length) {
        const int byte = next_line_byte();
        if (byte == no_byte) {
            break;
        }
        line[length++] = static_cast<char>(byte);
        if (byte == '\n') {
            break;
        }
    }
    if (error_ != 0) {
        return LineResult::failed;
    }
    if (length == 0) {
        return LineResult::ended;
    }
    line[length] = '\0';
    return LineResult::line;
}

// The bytes after the line-end conversion. A CR is held until the byte after it is known, even
// when that byte comes in the next chunk: only then can CR LF be told from a lone CR. A 0x1A
// dropped between them makes the CR a lone one.
int LineReader::next_line_byte() {
    int byte = lookahead_;
    lookahead_ = no_byte;
    if (byte == no_byte) {
        byte = next_raw_byte();
    }
    if (byte == '\r') {
        const int after = next_raw_byte();
        if (after == '\n' && !dropped_end_of_input_byte_) {
            return '\n';
        }
        lookahead_ = after;
    }
    return byte;
}

// The bytes of the chunks with each 0x1A and the rest of its chunk dropped.
int LineReader::next_raw_byte() {
    dropped_end_of_input_byte_ = false;
    for (;;) {
        if (chunk_position_ == chunk_length_ && !fill_chunk()) {
            return no_byte;
        }
        const unsigned char byte = chunk_[chunk_position_++];
        if (byte != end_of_input_byte) {
            return byte;
        }
        const bool chunk_was_empty = chunk_position_ == 1;
        chunk_position_ = chunk_length_ = 0;
        dropped_end_of_input_byte_ = true;
        if (!source_is_terminal_ || chunk_was_empty) {
            ended_ = true;
            return no_byte;
        }
    }
}

bool LineReader::fill_chunk() {
    while (!ended_) {
        const ssize_t count = source_.read_chunk(chunk_, max_chunk_size);
        if (count > 0) {
            chunk_position_ = 0;
            chunk_length_ = static_cast<std::size_t>(count);
            return true;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        ended_ = true;
        if (count < 0) {
            error_ = errno != 0 ? errno : EIO;
        }
    }
    return false;
}

}  // namespace quorbel
