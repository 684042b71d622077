// Fuzz target for the whole run. The first bytes of an input script the platform, the rest is
// standard input:
//   byte 0   bit 0: standard input is a terminal; bit 1: every other read is first interrupted
//            (EINTR); bits 2-3: the output file fails at its first write (1) or at its close (2);
//            bit 4: the read numbered by byte 1 fails with EIO
//   byte 1   that read's number, from 0
//   byte 2   n, modulo 8: how many read sizes follow (none means reads of 512 bytes)
//   n bytes  the read sizes, used in turn: 1 to 255, and 255 stands for 512
// The run must end with a status of 0 to 4 and match the reference run below, which frames the
// lines on its own and leaves a rejected line's values out of the output. For a file or a pipe,
// the result must also be the same as with reads of 512 bytes.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/conversion.h"
#include "listing/number_reader.h"
#include "listing/statement_scanner.h"

namespace {

using quorbel::ExitStatus;

void check(bool condition, const char* what) {
    if (!condition) {
        (void)std::fprintf(stderr, "conversion_fuzzer: %s\n", what);
        std::abort();
    }
}

enum class OutputFault { none, first_write, close };

struct Platform {
    bool terminal = false;
    bool interrupted = false;
    OutputFault output_fault = OutputFault::none;
    bool read_fails = false;
    std::size_t failing_read = 0;
    std::vector<std::size_t> read_sizes;  // empty: 512
};

struct Outcome {
    int status = -1;
    std::string file;
    std::string standard_output;
    std::string standard_error;
    bool operator==(const Outcome&) const = default;
};

// The reads of standard input: the chunks and the failure, interruptions left out.
struct Read {
    std::string bytes;
    bool fails = false;
};

std::vector<Read> reads_of(const std::string& input, const Platform& platform) {
    std::vector<Read> reads;
    for (std::size_t at = 0, n = 0; at < input.size(); ++n) {
        if (platform.read_fails && n == platform.failing_read) {
            reads.push_back({"", true});
            return reads;
        }
        const std::size_t size =
            platform.read_sizes.empty() ? 512 : platform.read_sizes[n % platform.read_sizes.size()];
        reads.push_back({input.substr(at, size)});
        at += size;
    }
    if (platform.read_fails) {
        reads.push_back({"", true});  // in place of the end of the input
    }
    return reads;
}

class ScriptedSource final : public quorbel::ChunkSource {
  public:
    ScriptedSource(const std::vector<Read>& reads, bool interrupted)
        : reads_(reads), interrupted_(interrupted) {}

    ssize_t read_chunk(unsigned char* buffer, std::size_t capacity) override {
        check(capacity <= 512, "a read asks for more than 512 bytes");
        check(!ended_, "standard input is read after it ended");
        if (next_ == reads_.size()) {
            ended_ = true;
            return 0;
        }
        if (interrupted_ && !interrupt_given_ && next_ % 2 == 1) {
            interrupt_given_ = true;
            errno = EINTR;
            return -1;
        }
        interrupt_given_ = false;
        const Read& read = reads_[next_++];
        if (read.fails) {
            ended_ = true;
            errno = EIO;
            return -1;
        }
        check(read.bytes.size() <= capacity, "a scripted read is larger than asked for");
        std::copy_n(read.bytes.data(), read.bytes.size(), buffer);
        return static_cast<ssize_t>(read.bytes.size());
    }

  private:
    const std::vector<Read>& reads_;
    const bool interrupted_;
    std::size_t next_ = 0;
    bool interrupt_given_ = false;
    bool ended_ = false;
};

class RecordingSink final : public quorbel::ByteSink {
  public:
    explicit RecordingSink(OutputFault fault = OutputFault::none) : fault_(fault) {}

    ssize_t write_some(const unsigned char* bytes, std::size_t count) override {
        check(closes == 0, "a write after the close");
        if (fault_ == OutputFault::first_write && ++writes_ == 1) {
            errno = ENOSPC;
            return -1;
        }
        received.append(reinterpret_cast<const char*>(bytes), count);
        return static_cast<ssize_t>(count);
    }

    int close() override {
        ++closes;
        if (fault_ == OutputFault::close) {
            errno = ENOSPC;
            return -1;
        }
        return 0;
    }

    std::string received;
    int closes = 0;

  private:
    const OutputFault fault_;
    int writes_ = 0;
};

Outcome run(const std::string& input, const Platform& platform) {
    const std::vector<Read> reads = reads_of(input, platform);
    ScriptedSource source(reads, platform.interrupted);
    quorbel::LineReader reader(source, platform.terminal);
    RecordingSink file(platform.output_fault);
    RecordingSink standard_output;
    RecordingSink standard_error;
    {
        quorbel::OutputBuffer output(file);
        const ExitStatus status =
            quorbel::convert_listing({reader, output, "out.bin", standard_output, standard_error});
        check(file.closes == 1, "the output file is not closed exactly once");
        return {static_cast<int>(status), file.received, standard_output.received,
                standard_error.received};
    }
}

// The reference run. Delivered bytes are 0 to 255; a 0x1A that a terminal drops mid-read leaves
// a mark, so that a CR before it and a LF after it are no CR LF pair.
constexpr int dropped_mark = 256;

Outcome reference_run(const std::string& input, const Platform& platform) {
    std::vector<int> raw;
    bool read_failed = false;
    for (const Read& read : reads_of(input, platform)) {
        if (read.fails) {
            read_failed = true;
            break;
        }
        const std::size_t cut = read.bytes.find('\x1a');
        for (std::size_t i = 0; i < read.bytes.size() && i < cut; ++i) {
            raw.push_back(static_cast<unsigned char>(read.bytes[i]));
        }
        if (cut != std::string::npos) {
            if (!platform.terminal || cut == 0) {
                break;
            }
            raw.push_back(dropped_mark);
        }
    }

    if (read_failed) {
        // Dropped 0x1A bytes do not tell what follows a CR either.
        while (!raw.empty() && raw.back() == dropped_mark) {
            raw.pop_back();
        }
    }

    std::vector<unsigned char> delivered;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == dropped_mark) {
            continue;
        }
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            continue;  // the LF alone is delivered
        }
        if (raw[i] == '\r' && i + 1 == raw.size() && read_failed) {
            continue;  // the read that would tell what follows the CR failed
        }
        delivered.push_back(static_cast<unsigned char>(raw[i]));
    }

    std::vector<std::string> lines;
    std::string gathering;
    for (const unsigned char byte : delivered) {
        gathering += static_cast<char>(byte);
        if (byte == '\n' || gathering.size() == 499) {
            lines.push_back(gathering);
            gathering.clear();
        }
    }
    if (!gathering.empty() && !read_failed) {
        lines.push_back(gathering);
    }

    Outcome expected;
    int status = read_failed ? 4 : 0;
    bool was_rejected = false;
    std::string rejected;
    std::string values;
    std::int32_t last_line_number = 0;
    for (const std::string& text : lines) {
        char line[500];
        std::memcpy(line, text.data(), text.size());
        line[text.size()] = '\0';
        if (quorbel::line_is_blank(line)) {
            continue;
        }
        const char* after_number = nullptr;
        const auto number = static_cast<std::int32_t>(quorbel::parse_unsigned(line, after_number));
        const char* position =
            number > last_line_number ? quorbel::match_data_keyword(after_number) : nullptr;
        if (position == nullptr) {
            status = number > last_line_number ? 3 : 2;
            was_rejected = true;
            rejected = line;  // up to its first NUL
            break;
        }
        last_line_number = number;
        std::uint8_t byte = 0;
        while ((position = quorbel::next_data_byte(byte, position)) != nullptr) {
            values += static_cast<char>(byte);
        }
    }

    const std::string no_space = std::string("quorbel: out.bin: ") + std::strerror(ENOSPC) + "\n";
    bool output_failed = false;
    if (platform.output_fault == OutputFault::first_write && !values.empty()) {
        output_failed = true;
    } else {
        expected.file = values;
        output_failed = platform.output_fault == OutputFault::close;
    }
    if (was_rejected) {
        for (const char byte : rejected) {
            expected.standard_output += byte == '\n' ? "\r\n" : std::string(1, byte);
        }
        expected.standard_output += "\r\n";
    }
    if (output_failed) {
        expected.standard_error += no_space;
        status = 4;
    }
    if (read_failed && !was_rejected) {
        expected.standard_error +=
            std::string("quorbel: standard input: ") + std::strerror(EIO) + "\n";
    }
    expected.status = status;
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Past 64 KiB of values the output is written before the end; the reference does not model
    // that, and inputs that large add nothing here.
    if (size < 3 || size > 60000) {
        return 0;
    }
    Platform platform;
    platform.terminal = (data[0] & 1) != 0;
    platform.interrupted = (data[0] & 2) != 0;
    const int fault = (data[0] >> 2) & 3;
    platform.output_fault = fault == 1   ? OutputFault::first_write
                            : fault == 2 ? OutputFault::close
                                         : OutputFault::none;
    platform.read_fails = (data[0] & 16) != 0;
    platform.failing_read = data[1];
    std::size_t at = 3;
    for (std::size_t n = data[2] % 8; n > 0 && at < size; --n, ++at) {
        platform.read_sizes.push_back(data[at] == 255 ? 512 : data[at] + 1U);
    }
    const std::string input(reinterpret_cast<const char*>(data) + at, size - at);

    const Outcome outcome = run(input, platform);
    check(outcome.status >= 0 && outcome.status <= 4, "the status is not one of 0 to 4");
    check(outcome == reference_run(input, platform), "the run differs from the reference run");

    if (!platform.terminal && !platform.read_fails) {
        Platform whole_reads = platform;
        whole_reads.read_sizes.clear();
        whole_reads.interrupted = false;
        check(run(input, whole_reads) == outcome, "the run depends on where the reads split");
    }
    return 0;
}
