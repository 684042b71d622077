/*
 * Turns a finding into its one-line text, with the severity word looked up by a switch over the
 * enumerators.
 */
#include "checker/finding.h"

#include "streams/shown_bytes.h"

namespace quorbel {

const char* severity_name(Severity severity) {
    switch (severity) {
        case Severity::error:
            return "error";
        case Severity::warning:
            return "warning";
        case Severity::note:
            return "note";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "";
}

std::string format_finding(const std::string& name, const Finding& finding) {
    return shown_name(name) + ':' + std::to_string(finding.position.line) + ':' +
           std::to_string(finding.position.column) + ": " + severity_name(finding.severity) + ": " +
           finding.message + '\n';
}

}  // namespace quorbel
