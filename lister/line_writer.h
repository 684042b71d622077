// LineWriter writes the lines of a listing in one ListingForm: the line number in decimal, a
// space, the keyword, a space, then the text of each byte with a comma between two, and the line
// end. Each byte value's text is made once, so that a value costs one copy of a few bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lister/listing_form.h"
#include "listing/limits.h"

namespace quorbel {

// The text of one byte's value in `base`, as a line holds it.
std::string value_text(std::uint8_t value, ValueBase base);

class LineWriter {
  public:
    explicit LineWriter(const ListingForm& form);

    // The bytes write_line may touch at `out`: the longest line, a CR before its LF, and the few
    // bytes after the line that its copies of whole entries overwrite.
    static constexpr std::size_t room = max_line_length + 1 + 8;

    // Writes the line numbered `number` with the `count` values at `bytes`, 1 to the form's
    // per_line of them, at `out`, and returns its length.
    std::size_t write_line(char* out, std::uint32_t number, const unsigned char* bytes,
                           std::size_t count) const;

  private:
    static constexpr std::size_t entry_size = 8;

    // A value's text and the comma after it, from the first byte; the last byte is their length.
    struct Entry {
        char text[entry_size];
    };

    Entry entries_[256] = {};
    char keyword_[entry_size] = {};  // " DATA " or " data "
    bool crlf_;
};

}  // namespace quorbel
