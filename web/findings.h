// FindingRecords keeps each finding as a record of five fields, each ended by a NUL byte: its
// line, its column, its severity's name, its message, and the line that quorbel-check prints for
// it without its LF. Messages and names are shown as findings show them, so no field holds a NUL.
#pragma once

#include <string>
#include <utility>

#include "checker/finding.h"

namespace quorbel::web {

class FindingRecords final : public FindingSink {
  public:
    explicit FindingRecords(std::string name) : name_(std::move(name)) {}

    void report(const Finding& finding) override {
        std::string text = format_finding(name_, finding);
        text.pop_back();
        for (const std::string& field :
             {std::to_string(finding.position.line), std::to_string(finding.position.column),
              std::string(severity_name(finding.severity)), finding.message, text}) {
            records_ += field;
            records_ += '\0';
        }
    }

    // The records made since the last take.
    std::string take() {
        std::string taken;
        taken.swap(records_);
        return taken;
    }

  private:
    std::string name_;
    std::string records_;
};

}  // namespace quorbel::web
