// Stand-ins for the platform beneath the run, shared by the tests and the fuzz targets: a source
// that plays a script of reads, one entry a read, one that cuts a text into reads of given sizes,
// and a sink that keeps what it is given and fails where it is told to. They abort, naming the
// broken promise, when the code misuses them.
#pragma once

#include <string>
#include <vector>

#include "streams/stream_seams.h"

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

// Plays `input` in reads of `read_sizes` bytes (each at least 1), used in turn, each cut to what
// the read asks for (with no sizes, each read gets all it asks for); read number `fail_at_read`
// (from 1) fails with `read_error` instead, and 0 never fails. After the input every read says end
// of input; a read after that end or after the failure aborts.
class SlicedSource final : public ChunkSource {
  public:
    SlicedSource(std::string input, std::vector<std::size_t> read_sizes)
        : input_(std::move(input)), read_sizes_(std::move(read_sizes)) {}

    int fail_at_read = 0;
    SystemError read_error = platform::input_output_error();

    Transfer read_chunk(unsigned char* buffer, std::size_t capacity) override;

    int reads() const { return reads_; }

  private:
    std::string input_;
    std::vector<std::size_t> read_sizes_;
    std::size_t at_ = 0;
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
