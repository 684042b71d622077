// LineReader turns the raw chunks of standard input into listing lines: CR LF becomes LF (also
// across chunks), a byte 0x1A drops the rest of its chunk and ends a file or a pipe, and a line
// is at most 499 bytes up to and including its LF, with a NUL stored after it.
#pragma once

#include <cstddef>

#include "driver/stream_seams.h"

namespace quorbel {

inline constexpr std::size_t max_line_length = 499;
inline constexpr std::size_t line_buffer_size = max_line_length + 1;
inline constexpr std::size_t max_chunk_size = 512;

enum class LineResult {
    line,    // a line, perhaps the last one without its LF, is in the buffer
    ended,   // the input ended; no line
    failed,  // a read failed; the line being gathered is dropped, and error() tells why
};

class LineReader {
  public:
    // A terminal delivers one typed line per chunk, so there a 0x1A ends the input only when
    // it opens a chunk; from a file or a pipe any 0x1A ends it.
    LineReader(ChunkSource& source, bool source_is_terminal)
        : source_(source), source_is_terminal_(source_is_terminal) {}

    // Reads nothing beyond the line's end but the byte after a CR, and nothing at all once the
    // input has ended or failed.
    LineResult read_line(char (&line)[line_buffer_size]);

    // The errno of the failed read, once read_line has said `failed`.
    int error() const { return error_; }

    // The byte count of the line last read, up to the NUL placed after it (a NUL inside the line
    // does not shorten it); 0 before the first line and after a call that gave no line.
    std::size_t length() const { return length_; }

  private:
    static constexpr int no_byte = -1;

    std::size_t next_special_position();
    int next_line_byte();
    int next_raw_byte();
    bool fill_chunk();

    ChunkSource& source_;
    const bool source_is_terminal_;
    unsigned char chunk_[max_chunk_size] = {};
    std::size_t chunk_position_ = 0;
    std::size_t chunk_length_ = 0;
    // The first CR at or after chunk_position_ and the first 0x1A of the chunk, each
    // chunk_length_ when there is none; the CR's is stale while it is below chunk_position_.
    std::size_t carriage_return_position_ = 0;
    std::size_t end_of_input_position_ = 0;
    // The byte read after a CR to see whether it was a LF; it still has to be delivered.
    int lookahead_ = no_byte;
    // Whether the last next_raw_byte dropped a 0x1A before the byte it returned.
    bool dropped_end_of_input_byte_ = false;
    bool ended_ = false;
    int error_ = 0;
    std::size_t length_ = 0;
};

}  // namespace quorbel
