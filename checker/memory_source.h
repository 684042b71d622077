// MemorySource plays bytes held in memory as the reads of a file: each read gets all it asks for
// of what is left, and then every read says end of input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "streams/stream_seams.h"

namespace quorbel {

class MemorySource final : public ChunkSource {
  public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}

    Transfer read_chunk(unsigned char* buffer, std::size_t capacity) override {
        const std::size_t count = std::min(capacity, bytes_.size() - at_);
        std::copy_n(bytes_.data() + at_, count, buffer);
        at_ += count;
        return {count, SystemError()};
    }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace quorbel
