// OutputBuffer gathers bytes on their way to a sink, the converter's output file or the lister's
// standard output, and hands them over in writes of at most 64 KiB. Its first failure sticks:
// after it nothing more is written, and error() tells what it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "streams/stream_seams.h"

namespace quorbel {

class OutputBuffer {
  public:
    // The bytes are left unset: each is written before it is read, so a new buffer costs no page.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    explicit OutputBuffer(ByteSink& sink) : sink_(sink) {}
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    // False once a write has failed, this one or an earlier one.
    bool put(std::uint8_t byte) {
        if (used_ == capacity && !flush()) {
            return false;
        }
        bytes_[used_++] = byte;
        return true;
    }

    // Puts the bytes as that many calls of put would, stopping at the first that fails: the
    // buffer is written when it is full and another byte comes, never earlier. False when one of
    // them could not be put; true for no bytes at all.
    bool put_bytes(const std::uint8_t* bytes, std::size_t count) {
        if (count <= capacity - used_) {
            std::memcpy(bytes_ + used_, bytes, count);
            used_ += count;
            return true;
        }
        return put_bytes_across_flushes(bytes, count);
    }

    // The buffer's free bytes, for the caller to fill, when at least `count` are free; nullptr
    // otherwise. Filling them puts nothing. put_filled(n) then puts the first n of them, n at
    // most `count`: as put_bytes would put those n bytes, which fit without a write.
    std::uint8_t* room(std::size_t count) {
        return count <= capacity - used_ ? bytes_ + used_ : nullptr;
    }
    void put_filled(std::size_t count) { used_ += count; }

    // Writes what is buffered now; false once a write has failed, this one or an earlier one.
    bool flush();

    // Writes what is buffered and closes the sink, once; true when no write and no close failed.
    bool finish();

    SystemError error() const { return error_; }

    // Whether any bytes were handed to the sink, in a write that failed or not.
    bool wrote() const { return wrote_; }

  private:
    static constexpr std::size_t capacity = std::size_t{64} * 1024;

    bool put_bytes_across_flushes(const std::uint8_t* bytes, std::size_t count);

    ByteSink& sink_;
    unsigned char bytes_[capacity];
    std::size_t used_ = 0;
    bool finished_ = false;
    bool wrote_ = false;
    SystemError error_;
};

}  // namespace quorbel
