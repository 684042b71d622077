#include "driver/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quorbel {
namespace {

constexpr unsigned char end_of_input_byte = 0x1A;

}  // namespace

LineResult LineReader::read_line(char (&line)[line_buffer_size]) {
    std::size_t length = 0;
    while (length < max_line_length) {
        // Up to the next LF, CR or 0x1A the chunk's bytes are the line's bytes as they are, so
        // they are copied as one run; a LF ends the line, and so does a CR LF within the chunk.
        if (lookahead_ == no_byte && chunk_position_ < chunk_length_) {
            const std::size_t limit =
                std::min(chunk_length_, chunk_position_ + (max_line_length - length));
            const std::size_t stop = next_stop(limit);
            const unsigned char* const run = chunk_ + chunk_position_;
            const std::size_t count = stop - chunk_position_;
            std::memcpy(line + length, run, count);
            length += count;
            chunk_position_ = stop;
            if (stop < limit && chunk_[stop] == '\n') {
                line[length++] = '\n';
                ++chunk_position_;
                break;
            }
            if (stop < limit && stop + 1 < chunk_length_ && chunk_[stop] == '\r' &&
                chunk_[stop + 1] == '\n') {
                line[length++] = '\n';
                chunk_position_ += 2;
                break;
            }
            if (length == max_line_length) {
                break;
            }
        }
        // A CR, a 0x1A or the end of the chunk: one byte at a time.
        const int byte = next_line_byte();
        if (byte == no_byte) {
            break;
        }
        line[length++] = static_cast<char>(byte);
        if (byte == '\n') {
            break;
        }
    }
    length_ = 0;
    if (error_) {
        return LineResult::failed;
    }
    if (length == 0) {
        return LineResult::ended;
    }
    line[length] = '\0';
    length_ = length;
    return LineResult::line;
}

// The position of the first LF, CR or 0x1A in chunk_[chunk_position_, limit), or `limit`.
std::size_t LineReader::next_stop(std::size_t limit) const {
    std::size_t block = chunk_position_ / block_size;
    std::uint64_t bits = stops_[block] & (~std::uint64_t{0} << (chunk_position_ % block_size));
    while (bits == 0) {
        if (++block * block_size >= limit) {
            return limit;
        }
        bits = stops_[block];
    }
    return std::min(limit, block * block_size + static_cast<std::size_t>(std::countr_zero(bits)));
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
    if (ended_) {
        return false;
    }
    const Transfer read = source_.read_chunk(chunk_, max_chunk_size);
    if (read.error || read.count == 0) {
        ended_ = true;
        error_ = read.error;
        return false;
    }
    chunk_position_ = 0;
    chunk_length_ = read.count;
    kernel_.chunk_stops(chunk_, (chunk_length_ + block_size - 1) / block_size, stops_);
    return true;
}

}  // namespace quorbel
