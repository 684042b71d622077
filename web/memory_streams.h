// The streams of the WebAssembly module, which has no files: MemorySink keeps what is written to
// it, and PushedSource is read as a file or a pipe is while its bytes are pushed in by the caller,
// holding no more of them than have been pushed and not yet read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "streams/line_reader.h"
#include "streams/stream_seams.h"

namespace quorbel::web {

class MemorySink final : public ByteSink {
  public:
    Transfer write_some(const unsigned char* bytes, std::size_t count) override {
        bytes_.append(reinterpret_cast<const char*>(bytes), count);
        return {count, SystemError()};
    }
    SystemError close() override { return SystemError(); }

    const std::string& bytes() const { return bytes_; }

    // What was written since the last take, which the sink then no longer holds.
    std::string take() {
        std::string taken;
        taken.swap(bytes_);
        return taken;
    }

  private:
    std::string bytes_;
};

// Ready for a run while it holds more than the reads of any one line take, or once its input has
// ended: a line is at most 499 bytes, read in reads of at most 512, and a CR at a read's end needs
// the byte after it, so a line takes at most three reads.
class PushedSource final : public ChunkSource, public InputReady {
  public:
    static constexpr std::size_t ready_bytes = 4 * max_chunk_size;

    void push(std::string_view bytes) {
        if (at_ > 0 && at_ >= held_.size() / 2) {
            held_.erase(0, at_);
            at_ = 0;
        }
        held_.append(bytes);
    }
    void end() { ended_ = true; }
    // The bytes no longer pushed are dropped, for a run that reads no more.
    void drop() {
        held_.clear();
        at_ = 0;
    }

    bool ready() override { return ended_ || held_.size() - at_ >= ready_bytes; }

    // A read before the end never empties the source: ready() keeps the runs from reading then.
    Transfer read_chunk(unsigned char* buffer, std::size_t capacity) override {
        const std::size_t count = std::min(capacity, held_.size() - at_);
        std::copy_n(held_.data() + at_, count, buffer);
        at_ += count;
        read_ += count;
        return {count, SystemError()};
    }

    std::uint64_t bytes_read() const { return read_; }

  private:
    std::string held_;
    std::size_t at_ = 0;
    std::uint64_t read_ = 0;
    bool ended_ = false;
};

}  // namespace quorbel::web
