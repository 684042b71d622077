// The one form of message on standard error: "quorbel: NAME: REASON" and a line feed, where
// REASON is the system's text for an errno or one of the program's own. Like the echo, its own
// write failures go unreported.
#pragma once

#include "driver/stream_seams.h"

namespace quorbel {

void report_failure(ByteSink& standard_error, const char* name, const char* reason);

void report_failure(ByteSink& standard_error, const char* name, int error);

}  // namespace quorbel
