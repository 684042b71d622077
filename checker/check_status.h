// The statuses quorbel-check ends with, documented in its manual, and the one that a check's
// findings give when every file could be read and standard output written.
#pragma once

#include "checker/listing_check.h"

namespace quorbel {

enum class CheckStatus : int {
    clean = 0,       // nothing found
    warnings = 1,    // warnings, no error
    errors = 2,      // at least one line that quorbel rejects
    unreadable = 4,  // a file, or standard output, failed; outranks the others
    usage = 64,      // an unknown option (EX_USAGE of sysexits.h)
};

inline CheckStatus status_of_findings(const CheckTotals& totals) {
    if (totals.errors > 0) {
        return CheckStatus::errors;
    }
    return totals.warnings > 0 ? CheckStatus::warnings : CheckStatus::clean;
}

}  // namespace quorbel
