// The one line quorbel-check ends with on standard error: the editor lines read, the bytes quorbel
// would write, and the errors and warnings found, added up over every file checked, and the
// repairs made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "checker/listing_check.h"

namespace quorbel {

// Adds `totals` to `sum`, all but the read error.
void add_totals(CheckTotals& sum, const CheckTotals& totals);

// "quorbel-check: 12 lines, 40 bytes, 0 errors, 3 warnings" and a LF; with more than one file,
// "quorbel-check: 3 files, 12 lines, ...", the totals over them; after a repair, the totals of
// the repaired listing and ", 4 repairs".
std::string format_summary(const CheckTotals& totals, std::size_t files,
                           std::optional<std::uint64_t> repairs = std::nullopt);

}  // namespace quorbel
