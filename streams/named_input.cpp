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
        // What the program writes would be read back as more input, without end.
        report_failure(standard_error, program, name_, "input file is standard output");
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
