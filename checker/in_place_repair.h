// quorbel-check --in-place: each named listing repaired in its own file. A new file beside it
// takes the repaired listing, reaches the disk, and takes the old one's place in one step; a
// listing with nothing to repair, and one where any step fails, stays as it was, byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checker/listing_check.h"
#include "streams/stream_seams.h"

namespace quorbel {

struct InPlaceTotals {
    CheckTotals totals;  // of the listings as they are now, added up over the files repaired
    std::uint64_t repairs = 0;
    bool failed = false;  // some file could not be repaired, and stays as it was
};

// Repairs every file of `files` in turn, whatever happened to those before it. The findings that
// remain in each file go to `standard_error` after its repair has taken its place, named as the
// file was given, and each failure as "PROGRAM: FILE: REASON"; a file that failed adds nothing
// to the totals.
InPlaceTotals repair_in_place(const std::vector<std::string>& files, ByteSink& standard_error,
                              std::string_view program);

}  // namespace quorbel
