// Files for the tests that run the built programs: a fixture that gives each test a folder of
// its own under the system's temporary folder and removes it afterwards, and whole-file reads
// and writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace quorbel::testing {

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class ScratchDirectoryTest : public ::testing::Test {
  protected:
    // A folder that this test alone made: create_directory says false for one that exists.
    void SetUp() override {
        std::random_device seed;
        std::mt19937_64 names(seed());
        for (int attempt = 0; attempt < 100 && directory_.empty(); ++attempt) {
            const std::filesystem::path candidate =
                std::filesystem::temp_directory_path() / ("quorbel-" + std::to_string(names()));
            if (std::filesystem::create_directory(candidate)) {
                directory_ = candidate;
            }
        }
        ASSERT_FALSE(directory_.empty());
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::filesystem::path directory_;
};

}  // namespace quorbel::testing
