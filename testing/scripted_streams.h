// Stand-ins for the platform beneath the run, shared by the tests and the fuzz targets: a source
// that plays a script of reads, one entry a read, and a sink that keeps what it is given and
// fails where it is told to. Both abort, naming the broken promise, when the code misuses them.
#pragma once

#include <string>
#include <vector>

#include "driver/stream_seams.h"

namespace quorbel::testing {

// One read's outcome: its bytes, or the failure it ends with, by the system's number for it.
struct Read {
    std::string bytes;
    SystemError error{};
};

inline Read fails_with(int error) {
    return {"", SystemError(error)};
}

// `input` in reads of at most `size` bytes.
std::vector<Read> chunks_of(const std::string& input, std::size_t size);

// After the script every read says end of input. A read that asks for more than 512 bytes, or
// that comes after the end or after a failure, aborts.
class ScriptedSource final : public ChunkSource {
  public:
    explicit ScriptedSource(std::vector<Read> script) : script_(std::move(script)) {}

    Transfer read_chunk(unsigned char* buffer, std::size_t capacity) override;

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
    // fails with `close_error` when it is a failure.
    int fail_at_write = 0;
    SystemError write_error = platform::no_space_error();
    SystemError close_error;

    Transfer write_some(const unsigned char* bytes, std::size_t count) override;
    SystemError close() override;

    std::string received;
    int writes = 0;
    int closes = 0;
};

}  // namespace quorbel::testing
