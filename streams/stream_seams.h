// The two seams between the programs and the system: ChunkSource, where raw input arrives in the
// chunks of single reads, and ByteSink, where bytes leave. FileSource and FileSink are them over
// the system's files; the tests put scripted stand-ins in their place. InputReady tells a run over
// input that arrives while it runs when it must wait for more.
#pragma once

#include <cstddef>

#include "platform/system.h"

namespace quorbel {

using platform::SystemError;
using platform::Transfer;

class ChunkSource {
  public:
    virtual ~ChunkSource() = default;
    // One read of at most `capacity` bytes: their count, 0 at the end, or a failure.
    virtual Transfer read_chunk(unsigned char* buffer, std::size_t capacity) = 0;
};

// Whether a source that is being filled while it is read holds enough for the next line, or the
// next read past the end of the input, to be taken without waiting: several reads' worth of
// bytes, or all that is still to come. A run asks it before each line or such read, and stops
// there, to go on from there when asked again, when it says no.
class InputReady {
  public:
    virtual ~InputReady() = default;
    virtual bool ready() = 0;
};

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // Writes a prefix of the bytes, at least one of them when `count` is not 0, or fails.
    virtual Transfer write_some(const unsigned char* bytes, std::size_t count) = 0;
    // Ends the stream.
    virtual SystemError close() = 0;

    // Writes every byte, through as many writes as the sink takes; the first failure otherwise.
    SystemError write_all(const unsigned char* bytes, std::size_t count);
};

class FileSource final : public ChunkSource {
  public:
    explicit FileSource(platform::File file) : file_(file) {}
    Transfer read_chunk(unsigned char* buffer, std::size_t capacity) override {
        return platform::read_some(file_, buffer, capacity);
    }

  private:
    platform::File file_;
};

// What a file is written with: raw bytes, or text meant for a person, such as standard error's
// (see write_text_some).
enum class Content { bytes, text };

class FileSink final : public ByteSink {
  public:
    explicit FileSink(platform::File file, Content content = Content::bytes)
        : file_(file), content_(content) {}
    Transfer write_some(const unsigned char* bytes, std::size_t count) override {
        return content_ == Content::text ? platform::write_text_some(file_, bytes, count)
                                         : platform::write_some(file_, bytes, count);
    }
    SystemError close() override { return platform::close(file_); }

  private:
    platform::File file_;
    Content content_;
};

}  // namespace quorbel
