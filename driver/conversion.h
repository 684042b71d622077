// convert_listing is the run from the first line read to the exit status: it writes the values of
// each accepted line to `output`, stops at the first rejected line and echoes it, and finishes the
// output file before anything is written to standard output or standard error.
#pragma once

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

}  // namespace quorbel
