// Standard output carries text: every LF of it goes out as CR LF, and no other byte is changed.
// Its write failures are not the run's concern, so nothing here reports them.
#pragma once

#include "streams/stream_seams.h"

namespace quorbel {

// Writes `text` up to its NUL, then a line end.
void write_text_line(ByteSink& sink, const char* text);

}  // namespace quorbel
