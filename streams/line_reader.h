// LineReader turns the raw chunks of standard input into listing lines: CR LF becomes LF (also
// across chunks), a byte 0x1A drops the rest of its chunk and ends a file or a pipe, and a line
// is at most 499 bytes up to and including its LF, with a NUL stored after it. Each chunk is
// appended to the text not yet passed on and classified once, as it arrives; every line is read
// where it lies in that text, however many chunks it spans.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "kernels/classified_text.h"
#include "kernels/kernel.h"
#include "listing/limits.h"
#include "streams/stream_seams.h"

namespace quorbel {

inline constexpr std::size_t max_chunk_size = 512;

// How a source delivers its bytes: a terminal one typed line a read, a file or a pipe in reads
// of any size.
enum class SourceKind { file_or_pipe, terminal };

// What an open file is as a source: a character device, such as a terminal, a console or
// /dev/null, counts as a terminal.
inline SourceKind source_kind(platform::File file) {
    return platform::input_kind(file) == platform::InputKind::character_device
               ? SourceKind::terminal
               : SourceKind::file_or_pipe;
}

enum class LineResult {
    line,    // a line, perhaps the last one without its LF, has been read
    ended,   // the input ended; no line
    failed,  // a read failed; the line being gathered is dropped, and error() tells why
};

// Where the line last read lies: its `length` bytes from `text` on, then a NUL, in the classified
// text `classes`, whose classes, found by `kernel`, hold for those bytes as they were read. A
// CR LF at its end is read as LF where it stands.
struct Line {
    const char* text = nullptr;
    std::size_t length = 0;
    const ClassifiedText* classes = nullptr;
    const Kernel* kernel = nullptr;
};

class LineReader {
  public:
    // A terminal delivers one typed line per chunk, so there a 0x1A ends the input only when
    // it opens a chunk; from a file or a pipe any 0x1A ends it.
    // `kernel` classifies each chunk.
    LineReader(ChunkSource& source, SourceKind kind, const Kernel& kernel = chosen_kernel())
        : source_(source),
          source_is_terminal_(kind == SourceKind::terminal),
          kernel_(kernel),
          line_{nullptr, 0, &text_, &kernel_} {}

    // The text and classes are the reader's own, which a copy would share.
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Reads the next line, which line() then tells until the next call. Reads nothing beyond the
    // line's end but the byte after a CR, and nothing at all once the input has ended or failed.
    LineResult read_line();

    // The line last read. Its length counts the bytes up to the NUL placed after it (a NUL inside
    // the line does not shorten it), and is 0 before the first line and after a call that gave
    // no line.
    const Line& line() const { return line_; }

    // The failure of the read, once read_line has said `failed`.
    SystemError error() const { return error_; }

  private:
    LineResult read_uncommon_line();
    std::size_t next_line_after(std::size_t control);
    LineResult deliver_line(std::size_t start, std::size_t end, std::size_t next);
    std::size_t next_control(std::size_t from, std::size_t limit) const;
    std::size_t read_chunk();

    ChunkSource& source_;
    const bool source_is_terminal_;
    const Kernel& kernel_;
    // The text read and not yet passed on, from its first byte on, classified.
    ClassifiedText text_;
    std::size_t length_ = 0;    // the bytes of text_
    std::size_t position_ = 0;  // the first byte that no line has taken yet
    // Where the last chunk's bytes begin in the text.
    std::size_t chunk_start_ = 0;
    // The byte that the NUL after the last line covers, put back before the next line is read,
    // and its place; nullptr when the NUL covers no byte still to be read.
    char* covered_ = nullptr;
    char covered_byte_ = 0;
    // No more reads: the input has ended or a read has failed.
    bool ended_ = false;
    SystemError error_;
    // Its classes and kernel are always the reader's own.
    Line line_;
};

// The common line at once: one that a LF or a CR LF ends within the text and within the block of
// its start or the two after it, once the next chunk is read if the text ends before any
// control. Every other goes to read_uncommon_line.
inline LineResult LineReader::read_line() {
    if (covered_ != nullptr) {
        *covered_ = covered_byte_;
        covered_ = nullptr;
    }
    for (bool read = false;; read = true) {
        const std::size_t start = position_;
        const std::size_t block = start / block_size;
        std::uint64_t controls = text_.classes[block].controls >> (start % block_size);
        std::size_t stop = start;
        // The blocks looked at, the line's and the two after it, hold fewer bytes than a line may.
        static_assert(ClassifiedText::blocks_looked_at == 3);
        static_assert(3 * block_size <= max_line_length);
        if (controls == 0) {
            controls = text_.classes[block + 1].controls;
            stop = (block + 1) * block_size;
            if (controls == 0) {
                controls = text_.classes[block + 2].controls;
                stop += block_size;
            }
        }
        stop += static_cast<std::size_t>(std::countr_zero(controls));
        if (controls != 0 && stop < length_) {
            if (const std::size_t next = next_line_after(stop); next != 0) {
                return deliver_line(start, stop + 1, next);
            }
            break;
        }
        // No control within the text, which ends within the three blocks: the line goes on in the
        // next chunk, if any.
        if (read || ended_ || length_ >= (block + 3) * block_size) {
            break;
        }
        read_chunk();
    }
    return read_uncommon_line();
}

// Where the next line starts when the control byte at `control` ends a line: after a LF, or
// after a CR LF within the text, whose CR is then read as LF where it stands; 0 for any other
// control, since no line ends before its first byte.
inline std::size_t LineReader::next_line_after(std::size_t control) {
    char* const bytes = text_.bytes;
    if (bytes[control] == '\n') {
        return control + 1;
    }
    if (bytes[control] == '\r' && control + 1 < length_ && bytes[control + 1] == '\n') {
        bytes[control] = '\n';
        return control + 2;
    }
    return 0;
}

// The line of the text's bytes from `start` to `end`, after which the next line starts at `next`.
// The NUL placed at `end` covers a byte still to be read only when `end` is `next` and within
// the text; that byte is put back before the next line is read.
inline LineResult LineReader::deliver_line(std::size_t start, std::size_t end, std::size_t next) {
    char* const nul = text_.bytes + end;
    if (end == next && end < length_) {
        covered_ = nul;
        covered_byte_ = *nul;
    }
    *nul = '\0';
    line_.text = text_.bytes + start;
    line_.length = end - start;
    position_ = next;
    return LineResult::line;
}

}  // namespace quorbel
