#include "checker/in_place_repair.h"

#include <optional>

#include "checker/input_guard.h"
#include "checker/listing_repair.h"
#include "checker/memory_source.h"
#include "checker/summary.h"
#include "checker/whole_file.h"
#include "platform/system.h"
#include "streams/diagnostics.h"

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

// A file held open for as long as this lives, or until it is closed before that.
class OpenFile {
  public:
    explicit OpenFile(platform::File file) : file_(file) {}
    ~OpenFile() { close(); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    platform::File file() const { return file_; }
    SystemError close() {
        if (!open_) {
            return SystemError();
        }
        open_ = false;
        return platform::close(file_);
    }

  private:
    platform::File file_;
    bool open_ = true;
};

struct FileRepair {
    CheckTotals totals;
    std::uint64_t repairs = 0;
    std::string findings;
};

// Writes `text` to a new file beside `path` and puts it in `path`'s place; the new file is gone
// again after any failure. `original` is the old file, open, which is closed before the
// replacement, since Windows moves no file over one held open.
SystemError replace_contents(const std::string& path, OpenFile& original, const std::string& text) {
    const std::string target = platform::linked_file(path.c_str());
    const platform::NewFile created = platform::create_file_beside(target.c_str(), original.file());
    if (created.error) {
        return created.error;
    }
    FileSink sink(created.file);
    SystemError error =
        sink.write_all(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    if (!error) {
        error = platform::flush_to_disk(created.file);
    }
    const SystemError closing = platform::close(created.file);
    if (!error) {
        error = closing;
    }
    (void)original.close();
    if (!error) {
        error = platform::replace_file(target.c_str(), created.path.c_str());
    }
    if (error) {
        (void)platform::remove_file(created.path.c_str());
    }
    return error;
}

// Repairs one file; why it stays as it was, when it could not be repaired.
std::optional<std::string> repair_file(const std::string& path, FileRepair& repair) {
    const platform::Opening opened = platform::open_input_file(path.c_str());
    if (opened.error) {
        return opened.error.text();
    }
    OpenFile original(opened.file);
    if (std::optional<std::string> refusal = standard_output_refusal(original.file())) {
        return refusal;
    }
    // A pipe or a device has no place that a new file could take: it is not read at all.
    const char* const not_regular = "not a regular file";
    if (platform::input_kind(original.file()) != platform::InputKind::file) {
        return not_regular;
    }
    std::string listing;
    if (const SystemError error = read_whole(original.file(), listing)) {
        return error.text();
    }
    if (!platform::bytes_left_in_file(original.file())) {
        return not_regular;
    }
    const RepairedListing repaired = repair_listing(listing);
    HeldFindings findings(path);
    MemorySource source(repaired.text);
    repair.totals = check_listing(source, false, findings);
    repair.findings = std::move(findings.text);
    if (repaired.text == listing) {
        return std::nullopt;
    }
    if (const SystemError error = replace_contents(path, original, repaired.text)) {
        return error.text();
    }
    repair.repairs = repaired.repairs;
    return std::nullopt;
}

}  // namespace

InPlaceTotals repair_in_place(const std::vector<std::string>& files, ByteSink& standard_error,
                              std::string_view program) {
    InPlaceTotals all;
    for (const std::string& path : files) {
        FileRepair repair;
        if (const std::optional<std::string> failure = repair_file(path, repair)) {
            report_failure(standard_error, program, path, *failure);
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
