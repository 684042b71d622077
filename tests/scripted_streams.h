// Stand-ins for standard input and for the output file: a source that returns the chunks and
// failures of a script, read by read, and a sink that keeps what it is given and can be told to
// fail at a chosen write or at its close.
#pragma once

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "driver/stream_seams.h"

namespace quorbel::testing {

// One read's outcome: its bytes, or the errno it fails with.
struct Read {
    std::string bytes;
    int error = 0;
};

inline Read fails_with(int error) {
    return {"", error};
}

class ScriptedSource final : public ChunkSource {
  public:
    explicit ScriptedSource(std::vector<Read> script) : script_(std::move(script)) {}

    // After the script every read says end of input.
    ssize_t read_chunk(unsigned char* buffer, std::size_t capacity) override {
        ++reads_;
        if (next_ == script_.size()) {
            return 0;
        }
        const Read& read = script_[next_++];
        if (read.error != 0) {
            errno = read.error;
            return -1;
        }
        EXPECT_LE(read.bytes.size(), capacity);
        std::copy_n(read.bytes.data(), read.bytes.size(), buffer);
        return static_cast<ssize_t>(read.bytes.size());
    }

    int reads() const { return reads_; }

  private:
    std::vector<Read> script_;
    std::size_t next_ = 0;
    int reads_ = 0;
};

// Splits `input` into reads of at most `size` bytes.
inline std::vector<Read> chunks_of(const std::string& input, std::size_t size) {
    std::vector<Read> reads;
    for (std::size_t at = 0; at < input.size(); at += size) {
        reads.push_back({input.substr(at, size)});
    }
    return reads;
}

class RecordingSink final : public ByteSink {
  public:
    // Write number `fail_at_write` (from 1) fails with `write_error`; 0 never fails.
    int fail_at_write = 0;
    int write_error = ENOSPC;
    int close_error = 0;

    ssize_t write_some(const unsigned char* bytes, std::size_t count) override {
        if (++writes == fail_at_write) {
            errno = write_error;
            return -1;
        }
        received.append(reinterpret_cast<const char*>(bytes), count);
        return static_cast<ssize_t>(count);
    }

    int close() override {
        ++closes;
        if (close_error != 0) {
            errno = close_error;
            return -1;
        }
        return 0;
    }

    std::string received;
    int writes = 0;
    int closes = 0;
};

}  // namespace quorbel::testing
