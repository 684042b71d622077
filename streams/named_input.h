// NamedInput is the input that a command line names: the file of that name, opened for reading,
// or standard input for "-". A file that cannot be opened, or that is the file standard output
// writes, is reported on standard error as "PROGRAM: NAME: REASON" and is not open. A file that
// was opened is closed when its NamedInput ends; standard input never is.
#pragma once

#include <string>
#include <string_view>

#include "platform/system.h"
#include "streams/stream_seams.h"

namespace quorbel {

class NamedInput {
  public:
    NamedInput(const std::string& name, std::string_view program, ByteSink& standard_error);
    ~NamedInput();
    NamedInput(const NamedInput&) = delete;
    NamedInput& operator=(const NamedInput&) = delete;

    // False when the input could not be opened or was refused; its message has been written.
    bool is_open() const { return open_; }
    platform::File file() const { return file_; }
    bool is_standard_input() const { return is_standard_input_; }
    // The input as messages name it: the file's name, or "standard input".
    const std::string& name() const { return name_; }

  private:
    platform::File file_{};
    bool is_standard_input_;
    bool open_ = false;
    std::string name_;
};

}  // namespace quorbel
