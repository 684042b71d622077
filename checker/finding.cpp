#include "checker/finding.h"

#include "streams/shown_bytes.h"

namespace quorbel {

const char* severity_name(Severity severity) {
    return severity == Severity::error ? "error" : "warning";
}

std::string format_finding(const std::string& name, const Finding& finding) {
    return shown_name(name) + ':' + std::to_string(finding.position.line) + ':' +
           std::to_string(finding.position.column) + ": " + severity_name(finding.severity) + ": " +
           finding.message + '\n';
}

}  // namespace quorbel
