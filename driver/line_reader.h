// LineReader turns the raw chunks of standard input into listing lines: CR LF becomes LF (also
// across chunks), a byte 0x1A drops the rest of its chunk and ends a file or a pipe, and a line
// is at most 499 bytes up to and including its LF, with a NUL stored after it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/stream_seams.h"
#include "kernels/kernel.h"

namespace quorbel {

inline constexpr std::size_t max_line_length = 499;
// A line, its NUL, and the bytes after it that the value reader may look at.
inline constexpr std::size_t line_buffer_size = max_line_length + 1 + value_list_read_ahead;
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
    // `kernel` finds the line ends of each chunk.
    LineReader(ChunkSource& source, bool source_is_terminal, const Kernel& kernel = chosen_kernel())
        : source_(source), source_is_terminal_(source_is_terminal), kernel_(kernel) {}

    // Reads nothing beyond the line's end but the byte after a CR, and nothing at all once the
    // input has ended or failed.
    LineResult read_line(char (&line)[line_buffer_size]);

    // The failure of the read, once read_line has said `failed`.
    SystemError error() const { return error_; }

    // The byte count of the line last read, up to the NUL placed after it (a NUL inside the line
    // does not shorten it); 0 before the first line and after a call that gave no line.
    std::size_t length() const { return length_; }

  private:
    static constexpr int no_byte = -1;
    static constexpr std::size_t chunk_blocks = max_chunk_size / block_size;

    std::size_t next_stop(std::size_t limit) const;
    int next_line_byte();
    int next_raw_byte();
    bool fill_chunk();

    ChunkSource& source_;
    const bool source_is_terminal_;
    const Kernel& kernel_;
    unsigned char chunk_[max_chunk_size] = {};
    std::size_t chunk_position_ = 0;
    std::size_t chunk_length_ = 0;
    // Bit i of block b set when byte 64b + i of the chunk is a LF, a CR or a 0x1A: up to the
    // next of them the chunk's bytes are the line's bytes as they are.
    std::uint64_t stops_[chunk_blocks] = {};
    // The byte read after a CR to see whether it was a LF; it still has to be delivered.
    int lookahead_ = no_byte;
    // Whether the last next_raw_byte dropped a 0x1A before the byte it returned.
    bool dropped_end_of_input_byte_ = false;
    bool ended_ = false;
    SystemError error_;
    std::size_t length_ = 0;
};

}  // namespace quorbel
