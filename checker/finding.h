// A finding of the check: where in the file it stands, whether quorbel rejects the line there
// (an error), gives other bytes than the text seems to say (a warning) or neither (a note), and
// its message; and FindingSink, which takes each finding as the check makes it.
#pragma once

#include <string>
#include <string_view>

#include "checker/editor_position.h"

namespace quorbel {

// A note tells what the program did or what to do, beside a warning or an error; it counts as
// neither.
enum class Severity { warning, error, note };

struct Finding {
    EditorPosition position;
    Severity severity;
    std::string message;
};

class FindingSink {
  public:
    virtual ~FindingSink() = default;
    virtual void report(const Finding& finding) = 0;
};

// The name that findings show for the listing that a command line names `file`, empty for
// standard input: the file's own name, or "<stdin>".
inline std::string finding_name(std::string_view file) {
    return file.empty() ? std::string("<stdin>") : std::string(file);
}

// The severity as a finding's line names it: "error", "warning" or "note".
const char* severity_name(Severity severity);

// The finding as one line that compilers write and editors jump to:
// "NAME:LINE:COLUMN: error: MESSAGE", "...: warning: MESSAGE" or "...: note: MESSAGE", and a
// LF, with NAME as shown_name shows it.
std::string format_finding(const std::string& name, const Finding& finding);

}  // namespace quorbel
