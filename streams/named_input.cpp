#include "streams/named_input.h"

#include "streams/diagnostics.h"

namespace quorbel {

NamedInput::NamedInput(const std::string& name, std::string_view program, ByteSink& standard_error)
    : is_standard_input_(name == "-"), name_(is_standard_input_ ? "standard input" : name) {
    const platform::Opening opened = is_standard_input_
                                         ? platform::Opening{platform::standard_input()}
                                         : platform::open_input_file(name.c_str());
    if (opened.error) {
        report_failure(standard_error, program, name_, opened.error);
        return;
    }
    file_ = opened.file;
    if (platform::same_regular_file(file_, platform::standard_output())) {
        // What the program writes would be read back as more input, without end, or written over
        // it. A shell empties the file of `> f` before the program starts, so standard output's
        // own file found empty is most likely a listing already lost; `>> f` leaves it whole.
        report_failure(standard_error, program, name_,
                       platform::bytes_left_in_file(file_) == 0U
                           ? "input file is standard output, which the shell has already emptied"
                           : "input file is standard output");
        if (!is_standard_input_) {
            // Closing a file that was only examined loses nothing.
            (void)platform::close(file_);
        }
        return;
    }
    open_ = true;
}

NamedInput::~NamedInput() {
    if (open_ && !is_standard_input_) {
        // Closing a file that was only read loses nothing, whatever the close says.
        (void)platform::close(file_);
    }
}

}  // namespace quorbel
