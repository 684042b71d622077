// Where the lines a LineReader gives stand in the file as an editor counts them: LINE counts line
// feeds and COLUMN counts bytes within an editor line, both from 1. A 499-byte piece of a longer
// line continues its editor line, so its columns run on; a CR dropped before a LF follows them all.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorbel {

struct EditorPosition {
    std::uint64_t line = 1;
    std::uint64_t column = 1;
};

class EditorPositions {
  public:
    // Where byte `offset` of the line about to be passed to `advance` stands.
    EditorPosition at(std::size_t offset) const { return {start_.line, start_.column + offset}; }

    // Whether that line goes on with the editor line of the line before it.
    bool continues_line() const { return start_.column > 1; }

    // Moves past a line of `length` bytes, which ends its editor line when its last byte is a LF.
    void advance(const char* line, std::size_t length);

    // The editor lines begun so far: where the next line would start, or the end of the input.
    EditorPosition next() const { return start_; }
    std::uint64_t lines() const { return start_.column > 1 ? start_.line : start_.line - 1; }

  private:
    EditorPosition start_;
};

}  // namespace quorbel
