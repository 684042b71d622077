// convert_listing is the run from the first line read to the exit status: it writes the values of
// each accepted line to `output`, stops at the first rejected line and echoes it, and finishes the
// output file before anything is written to standard output or standard error. A ConversionRun is
// the same run over input that arrives while it runs: it waits between lines until asked on.
#pragma once

#include <cstdint>
#include <optional>

#include "driver/exit_status.h"
#include "streams/line_reader.h"
#include "streams/output_buffer.h"
#include "streams/stream_seams.h"

namespace quorbel {

struct ConversionStreams {
    LineReader& input;
    OutputBuffer& output;
    const char* output_name;  // names the output file in messages
    ByteSink& standard_output;
    ByteSink& standard_error;
};

ExitStatus convert_listing(const ConversionStreams& streams);

class ConversionRun {
  public:
    explicit ConversionRun(const ConversionStreams& streams) : streams_(streams) {}

    // Goes on with the run until it ends, and gives its exit status; or, the first time that
    // `input` says before a line that the line is not ready, stops with no status, to go on
    // from that line at the next call. Once the run has ended, gives its status again.
    std::optional<ExitStatus> convert(InputReady* input = nullptr);

  private:
    const ConversionStreams& streams_;
    std::int32_t last_line_number_ = 0;
    std::optional<ExitStatus> status_;
};

}  // namespace quorbel
