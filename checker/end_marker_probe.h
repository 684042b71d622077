// EndMarkerProbe stands between a file or a pipe and the LineReader that frames it: it passes every
// read on unchanged and notes whether one held the byte 0x1A that ends the input. Afterwards it
// can read on to tell whether anything but padding follows that byte, which quorbel never reads.
#pragma once

#include <cstddef>
#include <optional>

#include "streams/stream_seams.h"

namespace quorbel {

class EndMarkerProbe final : public ChunkSource {
  public:
    explicit EndMarkerProbe(ChunkSource& source) : source_(source) {}

    Transfer read_chunk(unsigned char* buffer, std::size_t capacity) override;

    // Once the reader has ended: whether a 0x1A was passed on and a byte other than padding
    // (another 0x1A, a NUL or whitespace) follows it, in its read or in further reads of the
    // source, which go on until such a byte, the end or a failed read.
    // With `input`, reads on only while it is ready, and gives nothing when it must wait.
    bool text_after_end_marker();
    std::optional<bool> text_after_end_marker(InputReady* input);

  private:
    ChunkSource& source_;
    bool saw_end_marker_ = false;
    bool text_after_ = false;
    bool source_done_ = false;  // a further read has met the end or failed
};

}  // namespace quorbel
