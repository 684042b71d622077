// Stand-ins for the platform beneath the run, shared by the tests and the fuzz targets: a source
// that plays a script of reads, one entry a read, and a sink that keeps what it is given and
// fails where it is told to. Both abort, naming the broken promise, when the code misuses them.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "driver/stream_seams.h"

namespace quorbel::testing {

// One read's outcome: its bytes, or the errno it fails with (EINTR only asks for a retry).
struct Read {
    std::string bytes;
    int error = 0;
};

inline Read fails_with(int error) {
    return {"", error};
}

// `input` in reads of at most `size` bytes.
std::vector<Read> chunks_of(const std::string& input, std::size_t size);

// After the script every read says end of input. A read that asks for more than 512 bytes, or
// that comes after the end or after a failure other than EINTR, aborts.
class ScriptedSource final : public ChunkSource {
  public:
    explicit ScriptedSource(std::vector<Read> script) : script_(std::move(script)) {}

    ssize_t read_chunk(unsigned char* buffer, std::size_t capacity) override;

    int reads() const { return reads_; }

  private:
    std::vector<Read> script_;
    std::size_t next_ = 0;
    int reads_ = 0;
    bool ended_ = false;
};

// A write after the close aborts.
class RecordingSink final : public ByteSink {
  public:
    // Write number `fail_at_write` (from 1) fails with `write_error`; 0 never fails. A close
    // fails with `close_error` when it is not 0.
    int fail_at_write = 0;
    int write_error = ENOSPC;
    int close_error = 0;

    ssize_t write_some(const unsigned char* bytes, std::size_t count) override;
    int close() override;

    std::string received;
    int writes = 0;
    int closes = 0;
};

}  // namespace quorbel::testing
