// Fuzz target for the whole run. The first bytes of an input script the platform, the rest is
// standard input:
//   byte 0   bit 0: standard input is a terminal; bit 1: not used; bits 2-3: the output file
//            fails at its first write (1) or at its close (2);
//            bit 4: the read numbered by byte 1 fails with EIO; bits 5-7: the kernel, counted
//            from the best this machine runs, modulo their number
//   byte 1   that read's number, from 0
//   byte 2   n, modulo 8: how many read sizes follow (none means reads of 512 bytes)
//   n bytes  the read sizes, used in turn: 1 to 255, and 255 stands for 512
// The run must end with a status of 0 to 4, match the reference run of testing/, which frames
// the lines on its own and leaves a rejected line's values out of the output, and match the run
// with the portable kernel. For a file or a pipe, the result must also be the same as with
// reads of 512 bytes.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "testing/reference_run.h"

namespace {

using quorbel::testing::fails_with;
using quorbel::testing::OutputFault;
using quorbel::testing::Read;

void check(bool condition, const char* what) {
    if (!condition) {
        (void)std::fprintf(stderr, "conversion_fuzzer: %s\n", what);
        std::abort();
    }
}

struct Platform {
    bool terminal = false;
    OutputFault output_fault = OutputFault::none;
    bool read_fails = false;
    std::size_t failing_read = 0;
    std::vector<std::size_t> read_sizes;  // empty: 512
};

// The reads of standard input as the platform gives them.
std::vector<Read> reads_of(const std::string& input, const Platform& platform) {
    std::vector<Read> reads;
    const auto add = [&](Read read) { reads.push_back(std::move(read)); };
    for (std::size_t at = 0, n = 0; at < input.size(); ++n) {
        if (platform.read_fails && n == platform.failing_read) {
            add(fails_with(EIO));
            return reads;
        }
        const std::size_t size =
            platform.read_sizes.empty() ? 512 : platform.read_sizes[n % platform.read_sizes.size()];
        add({input.substr(at, size)});
        at += size;
    }
    if (platform.read_fails) {
        add(fails_with(EIO));  // in place of the end of the input
    }
    return reads;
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

    const auto kernels = quorbel::available_kernels();
    const quorbel::Kernel& kernel =
        *kernels[static_cast<std::size_t>(data[0] >> 5) % kernels.size()];

    const std::vector<Read> reads = reads_of(input, platform);
    const auto outcome =
        quorbel::testing::program_run(reads, platform.terminal, platform.output_fault, kernel);
    check(outcome == quorbel::testing::program_run(reads, platform.terminal, platform.output_fault,
                                                   quorbel::portable_kernel),
          "the run differs from the run with the portable kernel");
    check(outcome.status >= 0 && outcome.status <= 4, "the status is not one of 0 to 4");
    check(
        outcome == quorbel::testing::reference_run(reads, platform.terminal, platform.output_fault),
        "the run differs from the reference run");

    if (!platform.terminal && !platform.read_fails) {
        check(quorbel::testing::program_run(quorbel::testing::chunks_of(input, 512), false,
                                            platform.output_fault, kernel) == outcome,
              "the run depends on where the reads split");
    }
    return 0;
}
