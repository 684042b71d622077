// The listing functions and each kernel's value reader over typical value lists: 16 values of 0
// to 255 after the keyword, all decimal or with a fifth in hexadecimal and a tenth in octal.
// Bytes per second count the text. Beside them, what it costs each kernel to classify every byte
// of whole lines once, which no reader that works from these masks can go below.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "kernels/kernel.h"
#include "listing/number_reader.h"
#include "listing/statement_scanner.h"

namespace {

// The value lists of 1024 lines, each NUL-terminated and followed by the bytes the value reader
// may look at, from a fixed pseudo-random sequence.
std::vector<std::string> value_lists(unsigned hex_percent, unsigned octal_percent) {
    std::uint32_t state = 12345;
    const auto next = [&state](std::uint32_t bound) {
        state = state * 1664525U + 1013904223U;
        return (state >> 8) % bound;
    };
    std::vector<std::string> lists;
    for (int line = 0; line < 1024; ++line) {
        std::string list = " ";
        for (int i = 0; i < 16; ++i) {
            const std::uint32_t value = next(256);
            const std::uint32_t form = next(100);
            char text[8];
            if (form < hex_percent) {
                (void)std::snprintf(text, sizeof text, "0x%x", value);
            } else if (form < hex_percent + octal_percent) {
                (void)std::snprintf(text, sizeof text, "0%o", value);
            } else {
                (void)std::snprintf(text, sizeof text, "%u", value);
            }
            if (i > 0) {
                list += ',';
            }
            list += text;
        }
        lists.push_back(list + "\n" + std::string(1 + quorbel::value_list_read_ahead, '\0'));
    }
    return lists;
}

std::int64_t text_bytes(const std::vector<std::string>& lists) {
    std::int64_t bytes = 0;
    for (const std::string& list : lists) {
        bytes += static_cast<std::int64_t>(std::strlen(list.c_str()));
    }
    return bytes;
}

template <typename Parse>
void parse_every_value(benchmark::State& state, Parse parse) {
    const auto lists =
        value_lists(static_cast<unsigned>(state.range(0)), static_cast<unsigned>(state.range(1)));
    // Each value starts after a space or a comma.
    std::vector<const char*> starts;
    for (const std::string& list : lists) {
        for (const char* p = list.c_str(); *p != '\0'; ++p) {
            if (*p == ' ' || *p == ',') {
                starts.push_back(p + 1);
            }
        }
    }
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
        for (const char* start : starts) {
            const char* end = nullptr;
            benchmark::DoNotOptimize(parse(start, end));
            benchmark::DoNotOptimize(end);
        }
    }
    state.SetBytesProcessed(state.iterations() * text_bytes(lists));
}

void BM_ParseUnsigned(benchmark::State& state) {
    parse_every_value(state, quorbel::parse_unsigned);
}
BENCHMARK(BM_ParseUnsigned)->ArgNames({"hex%", "octal%"})->Args({0, 0})->Args({20, 10});

void BM_NextDataByte(benchmark::State& state) {
    const auto lists =
        value_lists(static_cast<unsigned>(state.range(0)), static_cast<unsigned>(state.range(1)));
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
        for (const std::string& list : lists) {
            std::uint8_t byte = 0;
            for (const char* p = list.c_str(); (p = quorbel::next_data_byte(byte, p)) != nullptr;) {
                benchmark::DoNotOptimize(byte);
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * text_bytes(lists));
}
BENCHMARK(BM_NextDataByte)->ArgNames({"hex%", "octal%"})->Args({0, 0})->Args({20, 10});

void read_data_bytes(benchmark::State& state, const quorbel::Kernel* kernel) {
    const auto lists =
        value_lists(static_cast<unsigned>(state.range(0)), static_cast<unsigned>(state.range(1)));
    std::uint8_t bytes[500];
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
        for (const std::string& list : lists) {
            for (const char* p = list.c_str(); p != nullptr;) {
                benchmark::DoNotOptimize(kernel->read_data_bytes(bytes, std::size(bytes), p));
                benchmark::DoNotOptimize(bytes);
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * text_bytes(lists));
}

// The decimal value lists as whole lines, numbered from 10 in steps of 10, one after another and
// followed by the bytes a block may look at.
std::string decimal_listing() {
    std::string text;
    unsigned number = 10;
    for (const std::string& list : value_lists(0, 0)) {
        text += std::to_string(number) + " DATA" + list.c_str();
        number += 10;
    }
    return text + std::string(quorbel::block_size, '\0');
}

// Each 64-byte block of the listing classified once: stage 0 finds its line ends (the framing
// masks), stage 1 also its value masks, stage 2 also its decimal values.
void classify_blocks(benchmark::State& state, const quorbel::Kernel* kernel) {
    const std::string text = decimal_listing();
    const std::size_t blocks = (text.size() - quorbel::block_size) / quorbel::block_size;
    const auto stage = state.range(0);
    std::vector<std::uint64_t> stops(blocks);
    const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
        kernel->chunk_stops(bytes, blocks, stops.data());
        benchmark::DoNotOptimize(stops.data());
        for (std::size_t block = 0; stage >= 1 && block < blocks; ++block) {
            const char* const at = text.data() + block * quorbel::block_size;
            benchmark::DoNotOptimize(kernel->value_masks(at));
            if (stage >= 2) {
                benchmark::DoNotOptimize(kernel->decimal_values(at));
            }
        }
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(blocks * quorbel::block_size));
}

// One benchmark of read_data_bytes and one of the classification for each kernel, named after it.
const bool kernels_registered = [] {
    for (const quorbel::Kernel* kernel : quorbel::available_kernels()) {
        benchmark::RegisterBenchmark((std::string("BM_ReadDataBytes/") + kernel->name).c_str(),
                                     read_data_bytes, kernel)
            ->ArgNames({"hex%", "octal%"})
            ->Args({0, 0})
            ->Args({20, 10});
        benchmark::RegisterBenchmark((std::string("BM_ClassifyBlocks/") + kernel->name).c_str(),
                                     classify_blocks, kernel)
            ->ArgNames({"stage"})
            ->DenseRange(0, 2);
    }
    return true;
}();

}  // namespace
