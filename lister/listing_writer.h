// write_listing reads the bytes of one file from `input` and writes their listing in a
// ListingForm to `output`, in constant memory: one buffer of input and one of output, whatever
// the file's size. Line numbers never pass the largest that quorbel accepts: when the file holds
// more bytes than those lines carry, the listing is refused, before anything is written when that
// is known in time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lister/listing_form.h"
#include "streams/stream_seams.h"

namespace quorbel {

struct ListingResult {
    enum Outcome {
        written,         // the whole listing, its end byte included, went to `output`
        too_many_lines,  // the line numbers would pass the largest; nothing more was written
        read_failed,     // a read of `input` failed; the lines before it were written
        write_failed,    // a write to `output` failed; nothing more was written
    } outcome = written;
    SystemError error;        // of the failed read or write
    std::uint64_t bytes = 0;  // the bytes of the input read; for too_many_lines, those it holds
    bool whole_input = true;  // for too_many_lines: `bytes` is all of the input, not a part
    bool wrote = false;       // something was handed to `output`
};

// The input is read in reads as large as the buffer takes, and a buffer is full, or the input
// has ended, before any of it is listed: so the listing is refused before anything is written
// when the input is longer than the lines that fit carry and this is seen in its first 64 KiB,
// or when `size` (the bytes left in a regular file) says so at once; a file that grows as it is
// read is refused all the same when it passes the limit. `output` is not closed.
// Why a listing with too many lines was refused, with how many lines fit: the reason that
// quorbel-list's message gives.
std::string too_many_lines(const ListingResult& result, const ListingForm& form);

ListingResult write_listing(ChunkSource& input, std::optional<std::uint64_t> size, ByteSink& output,
                            const ListingForm& form);

}  // namespace quorbel
