// The seams over file descriptors, and the platform questions the run asks before it starts:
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

// The output file, opened for writing raw bytes: `descriptor`, or -1 when it could not be used,
// with `error` the errno of the failure or `is_input` set.
struct OutputFile {
    int descriptor = -1;
    int error = 0;
    bool is_input = false;
};

// Opens `path` for writing, creating it when missing (mode 0666 less the umask). A regular file
// is emptied, unless it is the very file that `input_descriptor` reads (the same device and
// inode, by whatever name): then it is closed again untouched and `is_input` is set. Any other
// kind of file (a FIFO, a terminal, /dev/null) is written as it is.
OutputFile open_output_file(const char* path, int input_descriptor);

// True for a terminal, a console or any other character device; false for files, pipes, and a
// descriptor that cannot be examined (its reads will fail and say why).
bool is_character_device(int descriptor);

}  // namespace quorbel
