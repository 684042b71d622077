/*
 * Adds one file's totals to a running sum and turns a sum into the closing line, which names the
 * file count only when there are several.
 */
#include "checker/summary.h"

#include <cstdint>

#include "streams/diagnostics.h"

namespace quorbel {

void add_totals(CheckTotals& sum, const CheckTotals& totals) {
    sum.lines += totals.lines;
    sum.bytes += totals.bytes;
    sum.errors += totals.errors;
    sum.warnings += totals.warnings;
    // A flag, not a count: one file that sets it keeps it set.
    sum.whole_program = sum.whole_program || totals.whole_program;
}

std::string format_summary(const CheckTotals& totals, std::size_t files,
                           std::optional<std::uint64_t> repairs) {
    std::string summary = "quorbel-check: ";
    if (files > 1) {
        summary += count_of(files, "file") + ", ";
    }
    summary += count_of(totals.lines, "line") + ", " + count_of(totals.bytes, "byte") + ", " +
               count_of(totals.errors, "error") + ", " + count_of(totals.warnings, "warning");
    // Tests presence, so a repair run that changed nothing still reports its 0.
    if (repairs) {
        summary += ", " + count_of(*repairs, "repair");
    }
    return summary + '\n';
}

}  // namespace quorbel
