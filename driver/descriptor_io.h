// The seams over file descriptors, and the two platform questions the run asks before it starts:
// opening the output file, and whether standard input is a character device (a terminal).
#pragma once

#include "driver/stream_seams.h"

namespace quorbel {

class DescriptorSource final : public ChunkSource {
  public:
    explicit DescriptorSource(int descriptor) : descriptor_(descriptor) {}
    ssize_t read_chunk(unsigned char* buffer, std::size_t capacity) override;

  private:
    int descriptor_;
};

class DescriptorSink final : public ByteSink {
  public:
    explicit DescriptorSink(int descriptor) : descriptor_(descriptor) {}
    ssize_t write_some(const unsigned char* bytes, std::size_t count) override;
    int close() override;

  private:
    int descriptor_;
};

// Creates or truncates `path` for writing raw bytes (mode 0666 less the umask): its descriptor,
// or -1 with errno set.
int open_output_file(const char* path);

// True for a terminal, a console or any other character device; false for files, pipes, and a
// descriptor that cannot be examined (its reads will fail and say why).
bool is_character_device(int descriptor);

}  // namespace quorbel
