// The two seams between the run and the platform: ChunkSource, where raw input arrives in the
// chunks of single reads, and ByteSink, where bytes leave. Both follow read(2) and write(2):
// -1 with errno set is a failure, and EINTR among them only means "try again".
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace quorbel {

class ChunkSource {
  public:
    virtual ~ChunkSource() = default;
    // One read of at most `capacity` bytes: their count, 0 at the end, or -1 with errno set.
    virtual ssize_t read_chunk(unsigned char* buffer, std::size_t capacity) = 0;
};

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // Writes a prefix of the bytes: its length, or -1 with errno set.
    virtual ssize_t write_some(const unsigned char* bytes, std::size_t count) = 0;
    // Ends the stream: 0, or -1 with errno set.
    virtual int close() = 0;

    // Writes every byte, retrying short and interrupted writes; false with errno set otherwise.
    bool write_all(const unsigned char* bytes, std::size_t count);
};

}  // namespace quorbel
