#include "checker/finding.h"

namespace quorbel {

std::string format_finding(const std::string& name, const Finding& finding) {
    return name + ':' + std::to_string(finding.position.line) + ':' +
           std::to_string(finding.position.column) + ": " +
           (finding.severity == Severity::error ? "error: " : "warning: ") + finding.message + '\n';
}

}  // namespace quorbel
