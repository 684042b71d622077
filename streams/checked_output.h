// CheckedOutput is standard output as quorbel-check and quorbel-list write it: every write and
// the close are checked, the first failure is kept and nothing more is written after it, and the
// close fails the run only when something was written, since a standard output that was closed
// from the start loses nothing when nothing is written to it.
#pragma once

#include <cstddef>
#include <string_view>

#include "streams/stream_seams.h"

namespace quorbel {

class CheckedOutput final : public ByteSink {
  public:
    explicit CheckedOutput(ByteSink& sink) : sink_(sink) {}

    // Once a write has failed, every later one fails with that failure and writes nothing. A
    // write that takes none of its bytes has lost them, and fails as a full file does.
    Transfer write_some(const unsigned char* bytes, std::size_t count) override {
        if (error_) {
            return {0, error_};
        }
        written_ = written_ || count > 0;
        Transfer written = sink_.write_some(bytes, count);
        if (!written.error && written.count == 0 && count > 0) {
            written.error = platform::no_space_error();
        }
        error_ = written.error;
        return written;
    }

    // The same as finish.
    SystemError close() override { return finish(); }

    // A failure is kept for finish, which reports it.
    void write(std::string_view text) {
        error_ = write_all(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }

    // Closes standard output, once; the first failure of any write or of the close.
    SystemError finish() {
        if (!closed_) {
            closed_ = true;
            const SystemError closing = sink_.close();
            if (!error_ && written_) {
                error_ = closing;
            }
        }
        return error_;
    }

  private:
    ByteSink& sink_;
    SystemError error_;
    bool written_ = false;
    bool closed_ = false;
};

}  // namespace quorbel
