#include "driver/conversion.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "driver/text_output.h"
#include "kernels/keyword.h"
#include "kernels/line_number.h"
#include "kernels/value_list_reader.h"
#include "listing/line_verdict.h"
#include "streams/diagnostics.h"

namespace quorbel {
namespace {

// Finishing the output file first keeps its bytes safe from whatever standard output does next
// (a closed descriptor, a broken pipe and its SIGPIPE), and a failure to finish outranks
// the status the run would have ended with.
ExitStatus finish(const ConversionStreams& streams, ExitStatus status, const char* rejected_line) {
    const bool output_finished = streams.output.finish();
    if (rejected_line != nullptr) {
        write_text_line(streams.standard_output, rejected_line);
    }
    if (!output_finished) {
        report_failure(streams.standard_error, "quorbel", streams.output_name,
                       streams.output.error());
        return ExitStatus::io_failure;
    }
    return status;
}

// The run's loop, from the line after the one numbered `kept_line_number` on; nothing when the
// input is not ready for the next line. The number is kept in a local while lines are read: the
// output's bytes, written through pointers to bytes, could otherwise be where it is stored.
std::optional<ExitStatus> convert_lines(const ConversionStreams& streams,
                                        std::int32_t& kept_line_number, InputReady* input) {
    std::uint8_t bytes[max_line_length];
    std::int32_t last_line_number = kept_line_number;

    for (;;) {
        if (input != nullptr && !input->ready()) {
            kept_line_number = last_line_number;
            return std::nullopt;
        }
        switch (streams.input.read_line()) {
            case LineResult::line:
                break;
            case LineResult::ended:
                return finish(streams, ExitStatus::converted, nullptr);
            case LineResult::failed: {
                const ExitStatus status = finish(streams, ExitStatus::io_failure, nullptr);
                report_failure(streams.standard_error, "quorbel", "standard input",
                               streams.input.error());
                return status;
            }
        }

        const Line& line = streams.input.line();
        const LineVerdict verdict =
            judge_line<read_line_number, match_keyword_word>(line.text, last_line_number);
        switch (verdict.kind) {
            case LineKind::blank:
                continue;
            case LineKind::out_of_order:
                return finish(streams, ExitStatus::out_of_order, line.text);
            case LineKind::missing_keyword:
                return finish(streams, ExitStatus::missing_keyword, line.text);
            case LineKind::statement:
                break;
        }
        last_line_number = verdict.number;

        const char* const end = line.text + line.length;
        const char* position = verdict.values;
        // A line's values fit in one array (each takes at least one of its bytes), and they
        // are all read before any is put: reading them changes nothing the run can see. They
        // are read into the output buffer itself while it has room for as many.
        while (position != nullptr) {
            std::uint8_t* const room = streams.output.room(std::size(bytes));
            std::uint8_t* const target = room != nullptr ? room : bytes;
            const std::size_t count = read_data_bytes(*line.kernel, *line.classes, end, target,
                                                      std::size(bytes), position);
            if (room != nullptr) {
                streams.output.put_filled(count);
            } else if (!streams.output.put_bytes(bytes, count)) {
                return finish(streams, ExitStatus::io_failure, nullptr);
            }
        }
    }
}

}  // namespace

ExitStatus convert_listing(const ConversionStreams& streams) {
    ConversionRun conversion(streams);
    return *conversion.convert();
}

std::optional<ExitStatus> ConversionRun::convert(InputReady* input) {
    if (!status_) {
        status_ = convert_lines(streams_, last_line_number_, input);
    }
    return status_;
}

}  // namespace quorbel
