#include "checker/in_place_repair.h"

#include <optional>

#include "checker/listing_repair.h"
#include "checker/memory_source.h"
#include "checker/summary.h"
#include "checker/whole_file.h"
#include "platform/system.h"
#include "streams/diagnostics.h"
#include "streams/named_input.h"

namespace quorbel {
namespace {

// The findings of one file, kept until its repair has taken its place or failed.
class HeldFindings final : public FindingSink {
  public:
    explicit HeldFindings(const std::string& name) : name_(name) {}
    void report(const Finding& finding) override { text += format_finding(name_, finding); }
    std::string text;

  private:
    const std::string& name_;
};

struct FileRepair {
    CheckTotals totals;
    std::uint64_t repairs = 0;
    std::string findings;
};

// The new file that is to take the place of `target`, written whole and closed; its error when
// that failed, after which it is gone again.
platform::NewFile written_beside(const std::string& target, platform::File original,
                                 const std::string& text) {
    platform::NewFile created = platform::create_file_beside(target.c_str(), original);
    if (created.error) {
        return created;
    }
    FileSink sink(created.file);
    created.error =
        sink.write_all(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    if (!created.error) {
        created.error = platform::flush_to_disk(created.file);
    }
    const SystemError closing = platform::close(created.file);
    if (!created.error) {
        created.error = closing;
    }
    if (created.error) {
        (void)platform::remove_file(created.path.c_str());
    }
    return created;
}

// Repairs one file; whether it was, or had nothing to repair. Every failure has been reported.
bool repair_file(const std::string& path, ByteSink& standard_error, std::string_view program,
                 FileRepair& repair) {
    const auto fail = [&](const std::string& reason) {
        report_failure(standard_error, program, path, reason);
        return false;
    };
    const std::string target = platform::linked_file(path.c_str());
    platform::NewFile replacement;
    {
        // The old file is closed before the new one takes its place: Windows moves no file over
        // one held open.
        const NamedInput original(path, program, standard_error);
        if (!original.is_open()) {
            return false;
        }
        // A pipe or a device has no place that a new file could take: it is not read at all.
        const char* const not_regular = "not a regular file";
        if (platform::input_kind(original.file()) != platform::InputKind::file) {
            return fail(not_regular);
        }
        std::string listing;
        if (const SystemError error = read_whole(original.file(), listing)) {
            return fail(error.text());
        }
        if (!platform::bytes_left_in_file(original.file())) {
            return fail(not_regular);
        }
        const RepairedListing repaired = repair_listing(listing);
        HeldFindings findings(path);
        MemorySource source(repaired.text);
        repair.totals = check_listing(source, SourceKind::file_or_pipe, findings, path);
        repair.findings = std::move(findings.text);
        if (repaired.text == listing) {
            return true;
        }
        repair.repairs = repaired.repairs;
        replacement = written_beside(target, original.file(), repaired.text);
        if (replacement.error) {
            return fail(replacement.error.text());
        }
    }
    if (const SystemError error =
            platform::replace_file(target.c_str(), replacement.path.c_str())) {
        (void)platform::remove_file(replacement.path.c_str());
        return fail(error.text());
    }
    return true;
}

}  // namespace

InPlaceTotals repair_in_place(const std::vector<std::string>& files, ByteSink& standard_error,
                              std::string_view program) {
    InPlaceTotals all;
    for (const std::string& path : files) {
        FileRepair repair;
        if (!repair_file(path, standard_error, program, repair)) {
            all.failed = true;
            continue;
        }
        report_text(standard_error, repair.findings);
        add_totals(all.totals, repair.totals);
        all.repairs += repair.repairs;
    }
    return all;
}

}  // namespace quorbel
