#include "streams/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quorbel {

LineResult LineReader::read_uncommon_line() {
    line_.text = nullptr;
    line_.length = 0;
    // Up to the next control the text's bytes are the line's bytes as they are. A LF ends the
    // line, and so does a CR LF; a CR is held until the byte after it is known, even when that
    // byte comes in the next chunk, and a CR before anything else stays in the line.
    std::size_t scan = position_;
    for (;;) {
        const std::size_t start = position_;
        const std::size_t limit = std::min(length_, start + max_line_length);
        const std::size_t stop = next_control(scan, limit);
        char* const bytes = text_.bytes;
        if (stop < limit) {
            if (const std::size_t next = next_line_after(stop); next != 0) {
                return deliver_line(start, stop + 1, next);
            }
            if (bytes[stop] == '\r') {
                if (stop + 1 == length_ && !ended_) {
                    scan = stop - read_chunk();
                    continue;
                }
            } else if (bytes[stop] == end_of_input_byte) {
                // It drops itself and the rest of its chunk. From a file or a pipe, or when it
                // opens a chunk, it ends the input; the text before it goes on with the next
                // chunk otherwise.
                length_ = stop;
                if (!source_is_terminal_ || stop == chunk_start_) {
                    ended_ = true;
                }
                scan = stop;
                continue;
            }
            scan = stop + 1;
            continue;
        }
        if (limit - start == max_line_length) {
            return deliver_line(start, limit, limit);
        }
        // The text ends before the line does.
        if (!ended_) {
            scan = limit - read_chunk();
            continue;
        }
        if (error_) {
            return LineResult::failed;
        }
        if (start == length_) {
            return LineResult::ended;
        }
        return deliver_line(start, length_, length_);
    }
}

// The position of the first control byte in text_[from, limit), or `limit`.
std::size_t LineReader::next_control(std::size_t from, std::size_t limit) const {
    for (std::size_t at = from; at < limit; at = (at / block_size + 1) * block_size) {
        const std::uint64_t controls = text_.classes[at / block_size].controls >> (at % block_size);
        if (controls != 0) {
            return std::min(limit, at + static_cast<std::size_t>(std::countr_zero(controls)));
        }
    }
    return limit;
}

// Appends the next chunk to the text and classifies it, unless the input has ended or a read
// fails. When the text has no room for a chunk, its blocks from the one of the first byte still
// to be read move to its front, classes and values with them; the count of bytes they moved
// back is returned.
std::size_t LineReader::read_chunk() {
    std::size_t moved = 0;
    if (length_ + max_chunk_size > ClassifiedText::capacity) {
        const std::size_t first_block = position_ / block_size;
        const std::size_t blocks = (length_ + block_size - 1) / block_size - first_block;
        moved = first_block * block_size;
        std::memmove(text_.bytes, text_.bytes + moved, length_ - moved);
        std::memmove(text_.values, text_.values + moved, blocks * block_size);
        std::copy_n(text_.classes + first_block, blocks, text_.classes);
        length_ -= moved;
        position_ -= moved;
    }
    if (!ended_) {
        const Transfer read = source_.read_chunk(
            reinterpret_cast<unsigned char*>(text_.bytes + length_), max_chunk_size);
        if (read.error || read.count == 0) {
            ended_ = true;
            error_ = read.error;
        } else {
            chunk_start_ = length_;
            length_ += read.count;
            kernel_.classify(text_, chunk_start_, length_);
        }
    }
    return moved;
}

}  // namespace quorbel
