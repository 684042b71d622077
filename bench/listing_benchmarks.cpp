// The listing functions and each kernel's value reader over typical value lists: 16 values of 0
// to 255 after the keyword, all decimal or with a fifth in hexadecimal and a tenth in octal.
// Bytes per second count the text. Beside them, what it costs each kernel to classify every byte
// of whole lines once and find their entries, which no reader that works from them can go below.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kernels/kernel.h"
#include "kernels/value_list_reader.h"
#include "listing/number_reader.h"
#include "listing/statement_scanner.h"

namespace {

// The value lists of 1024 lines, each with its LF, from a fixed pseudo-random sequence.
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
        lists.push_back(list + "\n");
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

// The lines of value_lists, numbered from 10 in steps of 10, as the line reader holds them: in
// classified texts of whole lines, each as chunks of 512 bytes arrive.
struct ClassifiedLines {
    struct List {
        quorbel::ClassifiedText* text;
        std::size_t start;  // the list, after the keyword
        std::size_t end;    // its line's end
    };
    std::vector<std::unique_ptr<quorbel::ClassifiedText>> texts;
    std::vector<List> lists;
};

void classify_in_chunks(const quorbel::Kernel& kernel, quorbel::ClassifiedText& text,
                        std::size_t length) {
    for (std::size_t from = 0; from < length; from += 512) {
        kernel.classify(text, from, std::min(length, from + 512));
    }
}

ClassifiedLines classified_lines(const quorbel::Kernel& kernel,
                                 const std::vector<std::string>& lists) {
    ClassifiedLines lines;
    std::size_t length = quorbel::ClassifiedText::capacity;
    unsigned number = 10;
    for (const std::string& list : lists) {
        const std::string line = std::to_string(number) + " DATA" + list.c_str();
        number += 10;
        if (length + line.size() > quorbel::ClassifiedText::capacity) {
            if (!lines.texts.empty()) {
                classify_in_chunks(kernel, *lines.texts.back(), length);
            }
            lines.texts.push_back(std::make_unique<quorbel::ClassifiedText>());
            length = 0;
        }
        quorbel::ClassifiedText& text = *lines.texts.back();
        std::copy(line.begin(), line.end(), text.bytes + length);
        lines.lists.push_back(
            {&text, length + line.size() - std::strlen(list.c_str()), length + line.size()});
        length += line.size();
    }
    classify_in_chunks(kernel, *lines.texts.back(), length);
    return lines;
}

// read_data_bytes over each kernel's entries. As the line reader does, a NUL stands at the end of
// each line while its list is read.
void read_data_bytes(benchmark::State& state, const quorbel::Kernel* kernel) {
    const auto lists =
        value_lists(static_cast<unsigned>(state.range(0)), static_cast<unsigned>(state.range(1)));
    ClassifiedLines lines = classified_lines(*kernel, lists);
    std::uint8_t bytes[500];
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
        for (const ClassifiedLines::List& list : lines.lists) {
            char* const end = list.text->bytes + list.end;
            const char covered = *end;
            *end = '\0';
            for (const char* p = list.text->bytes + list.start; p != nullptr;) {
                benchmark::DoNotOptimize(
                    quorbel::read_data_bytes(*kernel, *list.text, end, bytes, std::size(bytes), p));
                benchmark::DoNotOptimize(bytes);
            }
            *end = covered;
        }
    }
    state.SetBytesProcessed(state.iterations() * text_bytes(lists));
}

// What it costs a kernel to classify every byte of whole lines once, in chunks of 512 bytes, and
// to find their entries: no reader that works from them can cost less.
void classify(benchmark::State& state, const quorbel::Kernel* kernel) {
    std::string text;
    unsigned number = 10;
    for (const std::string& list : value_lists(0, 0)) {
        text += std::to_string(number) + " DATA" + list.c_str();
        number += 10;
    }
    text.resize(quorbel::ClassifiedText::capacity);
    auto classified = std::make_unique<quorbel::ClassifiedText>();
    std::copy(text.begin(), text.end(), classified->bytes);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
        classify_in_chunks(*kernel, *classified, text.size());
        benchmark::DoNotOptimize(classified->classes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// One benchmark of read_data_bytes and one of the classification for each kernel, named after it.
const bool kernels_registered = [] {
    for (const quorbel::Kernel* kernel : quorbel::available_kernels()) {
        benchmark::RegisterBenchmark((std::string("BM_ReadDataBytes/") + kernel->name).c_str(),
                                     read_data_bytes, kernel)
            ->ArgNames({"hex%", "octal%"})
            ->Args({0, 0})
            ->Args({20, 10});
        benchmark::RegisterBenchmark((std::string("BM_Classify/") + kernel->name).c_str(), classify,
                                     kernel);
    }
    return true;
}();

}  // namespace
