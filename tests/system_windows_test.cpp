// The Windows system operations on real handles: what standard input is, the end of a pipe, the
// system's words, the output file's guards, and names in UTF-8.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/system.h"
#include "tests/scratch_files.h"

namespace quorbel::platform {
namespace {

namespace fs = std::filesystem;

File file_of(HANDLE handle) {
    return {reinterpret_cast<std::intptr_t>(handle)};
}

// A path as the seam takes it: UTF-8.
std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Both ends of an anonymous pipe, closed at the end of the test.
class Pipe {
  public:
    Pipe() { EXPECT_NE(::CreatePipe(&read_, &write_, nullptr, 0), 0); }
    ~Pipe() {
        close_write();
        ::CloseHandle(read_);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    File read_end() const { return file_of(read_); }
    File write_end() const { return file_of(write_); }
    void close_write() {
        if (write_ != nullptr) {
            ::CloseHandle(write_);
            write_ = nullptr;
        }
    }

  private:
    HANDLE read_ = nullptr;
    HANDLE write_ = nullptr;
};

TEST(SystemWindows, EndOfAPipeIsTheEndOfInput) {
    Pipe pipe;
    const unsigned char sent[] = {'1', '\r', '\n', 0x1a};
    const Transfer written = write_some(pipe.write_end(), sent, sizeof sent);
    EXPECT_FALSE(written.error) << written.error.text();
    EXPECT_EQ(written.count, sizeof sent);
    pipe.close_write();

    // The bytes come as they were written, CR and 0x1A included: no text mode is in the way.
    unsigned char received[512] = {};
    const Transfer read = read_some(pipe.read_end(), received, sizeof received);
    EXPECT_FALSE(read.error) << read.error.text();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(received), read.count), "1\r\n\x1a");
    const Transfer end = read_some(pipe.read_end(), received, sizeof received);
    EXPECT_FALSE(end.error) << end.error.text();
    EXPECT_EQ(end.count, 0U);
}

TEST(SystemWindows, FailuresSayTheSystemsWords) {
    unsigned char byte = 0;
    const Transfer read = read_some(file_of(nullptr), &byte, 1);
    EXPECT_EQ(read.error, SystemError(ERROR_INVALID_HANDLE));
    const std::string text = read.error.text();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;

    // A pipe whose reader has gone takes no more bytes: no signal, a failure of the write.
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_NE(::CreatePipe(&read_end, &write_end, nullptr, 0), 0);
    ::CloseHandle(read_end);
    EXPECT_EQ(write_some(file_of(write_end), &byte, 1).error, SystemError(ERROR_NO_DATA));
    ::CloseHandle(write_end);

    EXPECT_EQ(SystemError(123456789).text(), "Unknown error 123456789");
}

class SystemWindowsFiles : public testing::ScratchDirectoryTest {};

TEST_F(SystemWindowsFiles, TellsWhatAnInputIs) {
    const fs::path listing = directory_ / "listing.lst";
    testing::write_file(listing, "10 DATA 1\n");
    const Opening opened = open_input_file(utf8(listing).c_str());
    ASSERT_FALSE(opened.error) << opened.error.text();
    EXPECT_EQ(input_kind(opened.file), InputKind::file);
    EXPECT_EQ(bytes_left_in_file(opened.file), 10U);
    unsigned char start[4];
    ASSERT_EQ(read_some(opened.file, start, sizeof start).count, 4U);
    EXPECT_EQ(bytes_left_in_file(opened.file), 6U);
    EXPECT_FALSE(close(opened.file));

    Pipe pipe;
    EXPECT_EQ(input_kind(pipe.read_end()), InputKind::pipe);
    EXPECT_EQ(bytes_left_in_file(pipe.read_end()), std::nullopt);
    const Opening null = open_input_file("NUL");
    ASSERT_FALSE(null.error) << null.error.text();
    EXPECT_EQ(input_kind(null.file), InputKind::character_device);
    EXPECT_EQ(bytes_left_in_file(null.file), std::nullopt);
    unsigned char byte = 0;
    const Transfer read = read_some(null.file, &byte, 1);
    EXPECT_FALSE(read.error);
    EXPECT_EQ(read.count, 0U);
    EXPECT_FALSE(close(null.file));
    EXPECT_EQ(input_kind(file_of(nullptr)), InputKind::file);
}

// Whatever the input, the output file is opened only when it is not that input, and a disk file
// is emptied only then.
TEST_F(SystemWindowsFiles, OutputFileIsNeverTheInput) {
    const fs::path listing = directory_ / "listing.lst";
    testing::write_file(listing, "10 DATA 1\n");
    const fs::path hard_link = directory_ / "hard-link.lst";
    fs::create_hard_link(listing, hard_link);
    const Opening input = open_input_file(utf8(listing).c_str());
    ASSERT_FALSE(input.error);
    for (const fs::path& name : {listing, hard_link}) {
        const Opening same = open_output_file(utf8(name).c_str(), input.file);
        EXPECT_TRUE(same.is_input) << name;
        EXPECT_FALSE(same.error) << name;
    }
    EXPECT_EQ(testing::read_file(listing), "10 DATA 1\n");

    const fs::path other = directory_ / "out.bin";
    testing::write_file(other, "old");
    const Opening output = open_output_file(utf8(other).c_str(), input.file);
    ASSERT_FALSE(output.error) << output.error.text();
    EXPECT_FALSE(output.is_input);
    EXPECT_EQ(testing::read_file(other), "");
    EXPECT_FALSE(close(output.file));
    EXPECT_FALSE(close(input.file));

    // A device is never the input, not even the one standard input reads.
    const Opening null_input = open_input_file("NUL");
    const Opening null_output = open_output_file("NUL", null_input.file);
    EXPECT_FALSE(null_output.error);
    EXPECT_FALSE(null_output.is_input);
    const unsigned char byte = 1;
    EXPECT_EQ(write_some(null_output.file, &byte, 1).count, 1U);
    EXPECT_FALSE(close(null_output.file));
    EXPECT_FALSE(close(null_input.file));
}

// A listing held open by whoever gave it as standard input, with no sharing of writes, cannot be
// opened for writing at all; it is still recognised as the input, not reported as a file in use.
TEST_F(SystemWindowsFiles, InputHeldWithoutSharingWritesIsTheInput) {
    const fs::path listing = directory_ / "listing.lst";
    testing::write_file(listing, "10 DATA 1\n");
    HANDLE held = ::CreateFileW(listing.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const Opening same = open_output_file(utf8(listing).c_str(), file_of(held));
    EXPECT_TRUE(same.is_input);
    EXPECT_FALSE(same.error) << same.error.text();

    // Another file held that way is in use, which only the system can say.
    const fs::path other = directory_ / "other.lst";
    testing::write_file(other, "10 DATA 2\n");
    HANDLE other_held = ::CreateFileW(other.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other_held, INVALID_HANDLE_VALUE);
    const Opening in_use = open_output_file(utf8(other).c_str(), file_of(held));
    EXPECT_FALSE(in_use.is_input);
    EXPECT_EQ(in_use.error, SystemError(ERROR_SHARING_VIOLATION));
    ::CloseHandle(other_held);
    ::CloseHandle(held);
    EXPECT_EQ(testing::read_file(listing), "10 DATA 1\n");
    EXPECT_EQ(testing::read_file(other), "10 DATA 2\n");
}

// Names are UTF-8: one that is not is refused rather than taken for another name.
TEST_F(SystemWindowsFiles, NamesAreUtf8) {
    const fs::path name = directory_ / fs::path(u8"bytes-\u00e4.bin");
    const Opening output = open_output_file(utf8(name).c_str(), file_of(nullptr));
    ASSERT_FALSE(output.error) << output.error.text();
    EXPECT_FALSE(close(output.file));
    EXPECT_TRUE(fs::exists(name));
    EXPECT_EQ(fs::directory_iterator(directory_)->path().filename().u8string(),
              u8"bytes-\u00e4.bin");

    const std::string latin1 = utf8(directory_) + "/bytes-\xe4.bin";
    const Opening refused = open_output_file(latin1.c_str(), file_of(nullptr));
    EXPECT_EQ(refused.error, SystemError(ERROR_NO_UNICODE_TRANSLATION));
    EXPECT_EQ(std::distance(fs::directory_iterator(directory_), fs::directory_iterator()), 1);
}

// Text for a person reaches a file or a pipe as the same bytes as any other write.
TEST_F(SystemWindowsFiles, TextToAFileIsItsUtf8) {
    const fs::path file = directory_ / "errors.txt";
    const Opening opened = open_output_file(utf8(file).c_str(), file_of(nullptr));
    ASSERT_FALSE(opened.error);
    const std::string text = "quorbel: bytes-\xc3\xa4.bin: reason\n";
    const Transfer written = write_text_some(
        opened.file, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    EXPECT_FALSE(written.error);
    EXPECT_EQ(written.count, text.size());
    EXPECT_FALSE(close(opened.file));
    EXPECT_EQ(testing::read_file(file), text);
}

// A file replaced in one step: the new one is made beside it with its attributes, takes its
// place whole, and leaves no other name behind.
TEST_F(SystemWindowsFiles, ReplacesAFileByANewOneBesideIt) {
    const fs::path listing = directory_ / "listing.lst";
    testing::write_file(listing, "old");
    const Opening old = open_input_file(utf8(listing).c_str());
    ASSERT_FALSE(old.error);
    const NewFile created = create_file_beside(utf8(listing).c_str(), old.file);
    ASSERT_FALSE(created.error) << created.error.text();
    const fs::path made(std::u8string(created.path.begin(), created.path.end()));
    EXPECT_EQ(made.parent_path(), directory_);
    EXPECT_EQ(made.filename().string().rfind(".listing.lst.", 0), 0U);
    const unsigned char bytes[] = {'n', 'e', 'w'};
    EXPECT_EQ(write_some(created.file, bytes, sizeof bytes).count, sizeof bytes);
    EXPECT_FALSE(flush_to_disk(created.file));
    EXPECT_FALSE(close(created.file));
    EXPECT_FALSE(close(old.file));
    EXPECT_EQ(testing::read_file(listing), "old");
    EXPECT_FALSE(replace_file(utf8(listing).c_str(), created.path.c_str()));
    EXPECT_EQ(testing::read_file(listing), "new");
    EXPECT_FALSE(fs::exists(made));

    const Opening model = open_input_file(utf8(listing).c_str());
    const NewFile first = create_file_beside(utf8(listing).c_str(), model.file);
    const NewFile second = create_file_beside(utf8(listing).c_str(), model.file);
    EXPECT_NE(first.path, second.path);
    for (const NewFile& file : {first, second}) {
        EXPECT_FALSE(close(file.file));
        EXPECT_FALSE(remove_file(file.path.c_str()));
    }
    EXPECT_FALSE(close(model.file));
    EXPECT_EQ(std::distance(fs::directory_iterator(directory_), fs::directory_iterator()), 1);
}

// Each step that fails says why and changes nothing.
TEST_F(SystemWindowsFiles, FailedReplacementChangesNothing) {
    const fs::path listing = directory_ / "listing.lst";
    testing::write_file(listing, "old");
    const Opening model = open_input_file(utf8(listing).c_str());
    ASSERT_FALSE(model.error);
    const std::string missing = utf8(directory_ / "missing.lst");
    EXPECT_EQ(
        create_file_beside(utf8(directory_ / "missing" / "listing.lst").c_str(), model.file).error,
        SystemError(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(replace_file(utf8(listing).c_str(), missing.c_str()),
              SystemError(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(remove_file(missing.c_str()), SystemError(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(flush_to_disk(file_of(INVALID_HANDLE_VALUE)), SystemError(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(close(model.file));
    EXPECT_EQ(testing::read_file(listing), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(directory_), fs::directory_iterator()), 1);
    EXPECT_EQ(linked_file(missing.c_str()), missing);
}

}  // namespace
}  // namespace quorbel::platform
