#include "checker/finding.h"

#include "streams/shown_bytes.h"

namespace quorbel {

std::string format_finding(const std::string& name, const Finding& finding) {
    return shown_name(name) + ':' + std::to_string(finding.position.line) + ':' +
           std::to_string(finding.position.column) + ": " +
           (finding.severity == Severity::error ? "error: " : "warning: ") + finding.message + '\n';
}

}  // namespace quorbel
