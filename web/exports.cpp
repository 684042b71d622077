// Each exported function runs the same code as the program it stands for, over memory in place
// of files.
#include "web/exports.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/check_status.h"
#include "checker/data_lines.h"
#include "checker/finding.h"
#include "checker/listing_check.h"
#include "checker/listing_repair.h"
#include "checker/memory_source.h"
#include "checker/summary.h"
#include "checker/unified_diff.h"
#include "driver/conversion.h"
#include "lister/command_line.h"
#include "lister/list_status.h"
#include "lister/listing_writer.h"
#include "streams/diagnostics.h"
#include "streams/line_reader.h"
#include "streams/output_buffer.h"
#include "web/findings.h"
#include "web/memory_streams.h"

namespace quorbel::web {
namespace {

// The inputs of the next call: 0 the bytes to convert, check or list; 1 a name, or arguments.
std::string inputs[2];
// The parts of the last call's result.
std::vector<std::string> parts;

std::string_view input(int index) {
    return inputs[index];
}

// Sets the result's parts, and lets the inputs' memory go: a large listing is not held after
// its call.
int result(int status, std::vector<std::string> result_parts) {
    parts = std::move(result_parts);
    for (std::string& bytes : inputs) {
        std::string().swap(bytes);
    }
    return status;
}

// The file as a command line would name it: empty for standard input.
std::string file_name() {
    return inputs[1];
}

std::string totals_text(const CheckTotals& totals, std::uint64_t repairs) {
    return std::to_string(totals.lines) + ' ' + std::to_string(totals.bytes) + ' ' +
           std::to_string(totals.errors) + ' ' + std::to_string(totals.warnings) + ' ' +
           std::to_string(repairs) + ' ' + (totals.whole_program ? '1' : '0');
}

// Says no every so many lines, so that a long run goes on in a later call of the run's loop: the
// engine gives a function the code it optimises while the function runs only at its next call.
class Paced final : public InputReady {
  public:
    bool ready() override { return ++lines_ % 16384 != 0; }

  private:
    unsigned lines_ = 0;
};

// A conversion of pushed chunks, with the streams it runs over.
struct ConvertStream {
    PushedSource source;
    MemorySink output_file;
    MemorySink standard_output;
    MemorySink standard_error;
    OutputBuffer output{output_file};
    LineReader reader{source, SourceKind::file_or_pipe};
    ConversionStreams streams{reader, output, "output", standard_output, standard_error};
    ConversionRun conversion{streams};
    std::optional<ExitStatus> status;

    bool ended() const { return status.has_value(); }
    void go_on() { status = conversion.convert(&source); }
};

// A check of pushed chunks.
struct CheckStream {
    explicit CheckStream(std::string file_name)
        : file(std::move(file_name)), findings(finding_name(file)) {}
    const std::string file;
    PushedSource source;
    FindingRecords findings;
    ListingCheckRun run{source, SourceKind::file_or_pipe, findings, file};
    std::optional<CheckTotals> totals;

    bool ended() const { return totals.has_value(); }
    void go_on() { totals = run.check(&source); }
};

int stream_result(ConvertStream& stream) {
    std::string bytes = stream.output_file.take();
    const std::string read = std::to_string(stream.source.bytes_read());
    if (!stream.status) {
        return result(-1, {std::move(bytes), "", read});
    }
    return result(static_cast<int>(*stream.status),
                  {std::move(bytes), stream.standard_output.bytes(), read});
}

int stream_result(CheckStream& stream) {
    std::string records = stream.findings.take();
    const std::string read = std::to_string(stream.source.bytes_read());
    if (!stream.totals) {
        return result(-1, {std::move(records), "", "", read});
    }
    return result(static_cast<int>(status_of_findings(*stream.totals)),
                  {std::move(records), format_summary(*stream.totals, 1),
                   totals_text(*stream.totals, 0), read});
}

template <typename Stream>
using Streams = std::map<int, std::unique_ptr<Stream>>;

Streams<ConvertStream> convert_streams;
Streams<CheckStream> check_streams;
int last_stream = 0;

// Hands input 0 to the stream's run while the run goes on; once it has ended, the bytes still
// held are let go, for it reads no more.
template <typename Stream>
int push_to(Streams<Stream>& streams, int id) {
    Stream& stream = *streams.at(id);
    if (!stream.ended()) {
        stream.source.push(input(0));
        stream.go_on();
    }
    if (stream.ended()) {
        stream.source.drop();
    }
    return stream_result(stream);
}

template <typename Stream>
int end_of(Streams<Stream>& streams, int id) {
    Stream& stream = *streams.at(id);
    stream.source.end();
    stream.go_on();
    const int status = stream_result(stream);
    streams.erase(id);
    return status;
}

}  // namespace
}  // namespace quorbel::web

using namespace quorbel;
using namespace quorbel::web;

extern "C" {

char* quorbel_input(int index, std::size_t size) {
    inputs[index].resize(size);
    return inputs[index].data();
}

const char* quorbel_part(int index) {
    return parts[static_cast<std::size_t>(index)].data();
}

std::size_t quorbel_part_size(int index) {
    return parts[static_cast<std::size_t>(index)].size();
}

const char* quorbel_version() {
    return QUORBEL_VERSION;
}

int quorbel_convert() {
    MemorySource source(input(0));
    LineReader reader(source, SourceKind::file_or_pipe);
    MemorySink output_file;
    MemorySink standard_output;
    MemorySink standard_error;
    // The buffer is too large for the stack of the module.
    const auto output = std::make_unique<OutputBuffer>(output_file);
    const ConversionStreams streams{reader, *output, "output", standard_output, standard_error};
    ConversionRun run(streams);
    Paced paced;
    std::optional<ExitStatus> status;
    while (!(status = run.convert(&paced))) {
    }
    return result(static_cast<int>(*status), {output_file.take(), standard_output.take()});
}

int quorbel_check() {
    MemorySource source(input(0));
    FindingRecords findings(finding_name(file_name()));
    const std::string file = file_name();
    const CheckTotals totals = check_listing(source, SourceKind::file_or_pipe, findings, file);
    return result(static_cast<int>(status_of_findings(totals)),
                  {findings.take(), format_summary(totals, 1), totals_text(totals, 0)});
}

int quorbel_repair() {
    const std::string name = finding_name(file_name());
    const std::string file = file_name();
    const RepairedListing repaired = repair_listing(input(0));
    std::string diff = unified_diff(input(0), repaired.text, name);
    MemorySource source(repaired.text);
    FindingRecords findings(name);
    const CheckTotals totals = check_listing(source, SourceKind::file_or_pipe, findings, file);
    return result(
        static_cast<int>(status_of_findings(totals)),
        {repaired.text, std::move(diff), findings.take(),
         format_summary(totals, 1, repaired.repairs), totals_text(totals, repaired.repairs)});
}

int quorbel_list() {
    std::vector<std::string> arguments;
    const std::string_view written = input(1);
    for (std::size_t at = 0; at < written.size();) {
        const std::size_t end = written.find('\0', at);
        arguments.emplace_back(written.substr(at, end - at));
        at = end == std::string_view::npos ? written.size() : end + 1;
    }
    const ListCommand command = parse_list_command_line(arguments);
    if (command.action == ListCommand::refused || command.action == ListCommand::usage_error) {
        const ListStatus status =
            command.action == ListCommand::refused ? ListStatus::refused : ListStatus::usage;
        return result(static_cast<int>(status), {"quorbel-list: " + command.problem + '\n'});
    }
    MemorySource source(input(0));
    MemorySink listing;
    const ListingResult listed = write_listing(source, input(0).size(), listing, command.form);
    if (listed.outcome == ListingResult::too_many_lines) {
        MemorySink message;
        report_failure(message, "quorbel-list", "standard input",
                       too_many_lines(listed, command.form));
        return result(static_cast<int>(ListStatus::refused), {message.take()});
    }
    return result(static_cast<int>(ListStatus::listed), {listing.take()});
}

int quorbel_data_lines() {
    FindingRecords findings(finding_name(file_name()));
    const DataLines written = data_lines(input(0), findings);
    return result(static_cast<int>(status_of_findings(written.totals)),
                  {written.listing, findings.take(), format_summary(written.totals, 1),
                   totals_text(written.totals, 0)});
}

int quorbel_convert_stream_begin() {
    convert_streams[++last_stream] = std::make_unique<ConvertStream>();
    return last_stream;
}

int quorbel_convert_stream_push(int id) {
    return push_to(convert_streams, id);
}

int quorbel_convert_stream_end(int id) {
    return end_of(convert_streams, id);
}

int quorbel_check_stream_begin() {
    check_streams[++last_stream] = std::make_unique<CheckStream>(file_name());
    return result(last_stream, {});
}

int quorbel_check_stream_push(int id) {
    return push_to(check_streams, id);
}

int quorbel_check_stream_end(int id) {
    return end_of(check_streams, id);
}

void quorbel_stream_drop(int id) {
    convert_streams.erase(id);
    check_streams.erase(id);
}

}  // extern "C"
