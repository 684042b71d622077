// The read-back check of what quorbel-list writes, shared by its tests and its fuzz target: a
// listing is judged line by line with judge_line, as quorbel judges each line it reads, and its
// values are read back with next_data_byte, so that the listing is known to give back its bytes.
#pragma once

#include <string>

#include "lister/listing_form.h"

namespace quorbel::testing {

// What is wrong with `listing` as the listing of `bytes` in `form`, or "" when nothing is: each
// line ends as the form says and is at most 499 bytes as quorbel reads it, is a statement whose
// number is the next in the form's steps (written in decimal), rises above the line before,
// starts its values just after the keyword in the form's case, and holds the next per_line
// bytes, the last line the rest; the list ends at the line end, and after the last line stands a
// byte 0x1A when the form asks for it, and nothing else.
std::string judge_written_listing(const std::string& listing, const std::string& bytes,
                                  const ListingForm& form);

}  // namespace quorbel::testing
