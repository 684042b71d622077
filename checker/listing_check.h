// check_listing goes through one listing read from `source` with quorbel's own line framing and
// listing functions, and hands every place where quorbel rejects a line (an error) or gives other
// bytes than the text seems to say (a warning) to `findings`, in the order of the file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "checker/finding.h"
#include "streams/line_reader.h"
#include "streams/stream_seams.h"

namespace quorbel {

struct CheckTotals {
    std::uint64_t lines = 0;  // editor lines read
    std::uint64_t bytes = 0;  // the bytes quorbel writes: those of the lines before the first error
    std::uint64_t errors = 0;
    std::uint64_t warnings = 0;
    SystemError read_error;  // the failed read that ended the check, if one did
    // A line opens with a BASIC statement other than DATA after its number: the file is a whole
    // BASIC program, whose DATA statements data_lines makes a listing of.
    bool whole_program = false;

    // Counts one finding: an error or a warning; a note counts as neither.
    void count(Severity severity) {
        if (severity == Severity::error) {
            ++errors;
        } else if (severity == Severity::warning) {
            ++warnings;
        }
    }
};

// After an error the check goes on as if the rejected line were absent. A source that is a
// terminal is framed as quorbel frames one, and is not read past the end of its input; a file or
// a pipe is read on after a byte 0x1A, to tell whether text follows it. `file_name` is the file
// as named on the command line, empty for standard input: the note that shows how to convert the
// DATA statements of a whole BASIC program names it in its command line.
CheckTotals check_listing(ChunkSource& source, SourceKind kind, FindingSink& findings,
                          std::string_view file_name = {});

// The same check of a file or a pipe whose bytes arrive while it runs: each call goes on until
// the check ends and gives its totals, or until `input` says that it must wait, and gives
// nothing; the next call goes on from there.
class ListingCheckRun {
  public:
    ListingCheckRun(ChunkSource& source, SourceKind kind, FindingSink& findings,
                    std::string_view file_name = {});
    ~ListingCheckRun();
    ListingCheckRun(const ListingCheckRun&) = delete;
    ListingCheckRun& operator=(const ListingCheckRun&) = delete;

    std::optional<CheckTotals> check(InputReady* input = nullptr);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quorbel
