// The one line quorbel-check ends with on standard error: the editor lines read, the bytes quorbel
// would write, and the errors and warnings found, added up over every file checked.
#pragma once

#include <cstddef>
#include <string>

#include "checker/listing_check.h"

namespace quorbel {

// "quorbel-check: 12 lines, 40 bytes, 0 errors, 3 warnings" and a LF; with more than one file,
// "quorbel-check: 3 files, 12 lines, ...", the totals over them.
std::string format_summary(const CheckTotals& totals, std::size_t files);

}  // namespace quorbel
