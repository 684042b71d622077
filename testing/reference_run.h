// The run as a second, independent reading of its rules, for the tests and the fuzz targets to
// compare the program with. It frames the lines of a script of reads in its own way, over whole
// strings, then applies the plain listing functions to them as the run does.
#pragma once

#include <string>
#include <vector>

#include "kernels/kernel.h"
#include "testing/scripted_streams.h"

namespace quorbel::testing {

// The lines that a script of reads delivers, each up to the NUL placed after it;
// `error` is the failure of the first failed read, none when the input ended.
struct Framing {
    std::vector<std::string> lines;
    SystemError error;
    bool operator==(const Framing&) const = default;
};

Framing reference_framing(const std::vector<Read>& script, bool terminal);

// What the run leaves behind: its status, the output file's bytes (named "out.bin" in
// messages), and what went to standard output and standard error.
struct Outcome {
    int status = -1;
    std::string file;
    std::string standard_output;
    std::string standard_error;
    bool operator==(const Outcome&) const = default;
};

// Where the output file fails, as a full device does: never, at its first write, or at its close.
enum class OutputFault { none, first_write, close };

// The outcome of the run over `script`, with an output file of 64 KiB or less. The reference
// writes the file in one piece at the end, which only a larger output would tell apart.
Outcome reference_run(const std::vector<Read>& script, bool terminal, OutputFault fault);

// The outcome of convert_listing itself over the scripted streams, with `kernel` classifying the
// input.
Outcome program_run(const std::vector<Read>& script, bool terminal, OutputFault fault,
                    const Kernel& kernel = chosen_kernel());

}  // namespace quorbel::testing
