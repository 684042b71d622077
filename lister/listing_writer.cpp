#include "lister/listing_writer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lister/line_writer.h"
#include "listing/limits.h"
#include "streams/diagnostics.h"
#include "streams/output_buffer.h"

namespace quorbel {
namespace {

constexpr std::size_t input_capacity = std::size_t{64} * 1024;

class Listing {
  public:
    Listing(ChunkSource& input, ByteSink& output, const ListingForm& form)
        : input_(input),
          output_(output),
          writer_(form),
          per_line_(form.per_line),
          step_(form.step),
          number_(form.start),
          capacity_(lines_that_fit(form.start, form.step) * form.per_line),
          end_byte_(form.end_byte) {}

    ListingResult run(std::optional<std::uint64_t> size) {
        if (size && *size > capacity_) {
            return too_many_lines(*size, true);
        }
        while (!ended_) {
            if (const SystemError error = fill()) {
                return finish(ListingResult::read_failed, error);
            }
            if (read_ > capacity_) {
                return too_many_lines(read_, ended_);
            }
            if (!list_held()) {
                return finish(ListingResult::write_failed, output_.error());
            }
        }
        if (end_byte_) {
            char* const room = line_room();
            if (room == nullptr) {
                return finish(ListingResult::write_failed, output_.error());
            }
            *room = end_of_input_byte;
            output_.put_filled(1);
        }
        const bool flushed = output_.flush();
        return finish(flushed ? ListingResult::written : ListingResult::write_failed,
                      output_.error());
    }

  private:
    // Room for one line, made by writing what the buffer holds when too little of it is free, so
    // that every write ends at the end of a line; nullptr once a write has failed.
    char* line_room() {
        std::uint8_t* room = output_.room(LineWriter::room);
        if (room == nullptr && output_.flush()) {
            room = output_.room(LineWriter::room);
        }
        return reinterpret_cast<char*>(room);
    }

    // Reads until the buffer is full or the input ends.
    SystemError fill() {
        while (held_ < input_capacity) {
            const Transfer read = input_.read_chunk(input_buffer_ + held_, input_capacity - held_);
            if (read.error) {
                return read.error;
            }
            if (read.count == 0) {
                ended_ = true;
                break;
            }
            held_ += read.count;
            read_ += read.count;
        }
        return SystemError();
    }

    // Lists the whole lines that the buffer holds, and at the end of the input the rest; keeps
    // the bytes of a line not yet complete at the buffer's start.
    bool list_held() {
        std::size_t at = 0;
        while (held_ - at >= per_line_ || (ended_ && at < held_)) {
            const std::size_t count = held_ - at < per_line_ ? held_ - at : per_line_;
            char* const room = line_room();
            if (room == nullptr) {
                return false;
            }
            output_.put_filled(writer_.write_line(room, number_, input_buffer_ + at, count));
            number_ += step_;
            at += count;
        }
        std::memmove(input_buffer_, input_buffer_ + at, held_ - at);
        held_ -= at;
        return true;
    }

    ListingResult too_many_lines(std::uint64_t bytes, bool whole_input) {
        ListingResult result = finish(ListingResult::too_many_lines, SystemError());
        result.bytes = bytes;
        result.whole_input = whole_input;
        return result;
    }

    // The lines listed so far are written out, unless the listing is refused.
    ListingResult finish(ListingResult::Outcome outcome, SystemError error) {
        if (outcome == ListingResult::read_failed && !output_.flush()) {
            outcome = ListingResult::write_failed;
            error = output_.error();
        }
        return {outcome, error, read_, true, output_.wrote()};
    }

    ChunkSource& input_;
    OutputBuffer output_;
    const LineWriter writer_;
    const std::size_t per_line_;
    const std::uint32_t step_;
    std::uint32_t
        number_;  // of the next line; never past 2^32 - 1, as start and step are below 2^31
    const std::uint64_t capacity_;  // the bytes that the lines that fit carry
    const bool end_byte_;
    unsigned char input_buffer_[input_capacity] = {};
    std::size_t held_ = 0;    // bytes in the buffer not yet listed
    std::uint64_t read_ = 0;  // bytes read in all
    bool ended_ = false;
};

}  // namespace

ListingResult write_listing(ChunkSource& input, std::optional<std::uint64_t> size, ByteSink& output,
                            const ListingForm& form) {
    Listing listing(input, output, form);
    return listing.run(size);
}

std::string too_many_lines(const ListingResult& result, const ListingForm& form) {
    const std::uint64_t lines = (result.bytes + form.per_line - 1) / form.per_line;
    const char* const more_than = result.whole_input ? "" : "more than ";
    return more_than + count_of(result.bytes, "byte") + " need " + more_than +
           count_of(lines, "line") + " of " + count_of(form.per_line, "value") + ", and only " +
           std::to_string(lines_that_fit(form.start, form.step)) + " fit from line " +
           std::to_string(form.start) + " in steps of " + std::to_string(form.step) + " up to " +
           std::to_string(largest_line_number);
}

}  // namespace quorbel
