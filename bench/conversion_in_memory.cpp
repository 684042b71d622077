// conversion_in_memory converts a listing held in memory with each kernel of its build: the
// converter's run (line reader, value reader, output buffer) in 512-byte chunks from the bytes in
// memory into a sink that only counts them, without the system's reads and writes, whose cost
// differs from one system to another (a read under Node costs several times a native one). It
// prints, for each kernel, the median of ROUNDS conversions in milliseconds and the bytes written,
// which every kernel must agree on.
//
//     conversion_in_memory LISTING [ROUNDS]    ROUNDS defaults to 7
//
// Status 0, 1 when the kernels disagree, 2 on a wrong command line or an unreadable listing.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/conversion.h"
#include "kernels/kernel.h"

namespace {

using namespace quorbel;

class MemorySource final : public ChunkSource {
  public:
    explicit MemorySource(const std::string& text) : text_(text) {}

    Transfer read_chunk(unsigned char* buffer, std::size_t capacity) override {
        const std::size_t count = std::min(capacity, text_.size() - position_);
        std::memcpy(buffer, text_.data() + position_, count);
        position_ += count;
        return {count, SystemError()};
    }

  private:
    const std::string& text_;
    std::size_t position_ = 0;
};

class CountingSink final : public ByteSink {
  public:
    Transfer write_some(const unsigned char*, std::size_t count) override {
        bytes_ += count;
        return {count, SystemError()};
    }
    SystemError close() override { return SystemError(); }

    std::size_t bytes() const { return bytes_; }

  private:
    std::size_t bytes_ = 0;
};

struct Conversion {
    double milliseconds;
    std::size_t bytes;
};

Conversion convert(const std::string& text, const Kernel& kernel) {
    MemorySource source(text);
    CountingSink file;
    CountingSink standard_output;
    CountingSink standard_error;
    OutputBuffer output(file);
    LineReader input(source, SourceKind::file_or_pipe, kernel);
    const auto start = std::chrono::steady_clock::now();
    convert_listing({input, output, "out.bin", standard_output, standard_error});
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(), file.bytes()};
}

}  // namespace

int main(int argc, char** argv) {
    char* rounds_end = nullptr;
    const long rounds = argc == 3 ? std::strtol(argv[2], &rounds_end, 10) : 7;
    if (argc < 2 || argc > 3 || rounds < 1 || (rounds_end != nullptr && *rounds_end != '\0')) {
        (void)std::fputs("usage: conversion_in_memory LISTING [ROUNDS]\n", stderr);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        (void)std::fprintf(stderr, "conversion_in_memory: %s: cannot be read\n", argv[1]);
        return 2;
    }
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    const auto kernels = available_kernels();
    std::vector<std::vector<double>> times(kernels.size());
    std::vector<std::size_t> bytes(kernels.size());
    // The kernels take turns, so that each meets the same load.
    for (long round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < kernels.size(); ++k) {
            const Conversion conversion = convert(text, *kernels[k]);
            times[k].push_back(conversion.milliseconds);
            bytes[k] = conversion.bytes;
        }
    }
    int status = 0;
    for (std::size_t k = 0; k < kernels.size(); ++k) {
        std::vector<double>& each = times[k];
        std::sort(each.begin(), each.end());
        std::printf("%-10s %10.1f ms %12zu bytes\n", kernels[k]->name, each[each.size() / 2],
                    bytes[k]);
        status = bytes[k] == bytes[0] ? status : 1;
    }
    return status;
}
