// The few operations the programs ask of the system, in the programs' own types: the standard
// streams and opened files as handles, single reads and writes of raw bytes, an output file that
// is never the object standard input reads, a file replaced by a new one in one step, and
// failures that can say their own text.
// One file a system implements it; no other file of the programs includes a system header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorbel::platform {

// A failure as the system numbers it: errno's value on POSIX, GetLastError's on Windows. The
// default one, 0, is no failure. A result that holds one is never dropped unread.
class [[nodiscard]] SystemError {
  public:
    constexpr SystemError() = default;
    constexpr explicit SystemError(int code) : code_(code) {}

    constexpr int code() const { return code_; }
    constexpr explicit operator bool() const { return code_ != 0; }
    constexpr bool operator==(const SystemError&) const = default;

    // The system's own words for the failure, as UTF-8 with no line end.
    std::string text() const;

  private:
    int code_ = 0;
};

// The failures the programs name themselves: a file that takes no more bytes, and one that has
// failed without saying how.
SystemError no_space_error();
SystemError input_output_error();

// A file or stream that the system holds open for the program: a descriptor on POSIX, a HANDLE
// on Windows.
struct File {
    std::intptr_t value;
};

File standard_input();
File standard_output();
File standard_error();

// What one read or write moved: `count` bytes, or `error`, when the system reported a failure.
struct [[nodiscard]] Transfer {
    std::size_t count = 0;
    SystemError error{};
};

// One read of at most `capacity` bytes; a count of 0 without an error is the end of the input
// (the end of a pipe included). A read that a signal interrupts is made again.
Transfer read_some(File file, unsigned char* buffer, std::size_t capacity);

// One write of a prefix of the bytes, at least one of them when `count` is not 0. A write that a
// signal interrupts is made again.
Transfer write_some(File file, const unsigned char* bytes, std::size_t count);

// As write_some, for text meant for a person, in UTF-8: a Windows console is given it as
// characters, which it would otherwise show in its own code page.
Transfer write_text_some(File file, const unsigned char* text, std::size_t count);

SystemError close(File file);

// What a file read as input is. A character device is a terminal, a console, or a device such as
// /dev/null or NUL; a file that cannot be examined counts as a file, whose reads will fail and say
// why.
enum class InputKind { file, pipe, character_device };

InputKind input_kind(File file);

// The bytes of a regular file (a file on a disk) from where its reading stands to its end, which
// for standard input may be past its start; nothing for a pipe, a terminal, a console, a device,
// a folder, or a file that cannot be examined.
std::optional<std::uint64_t> bytes_left_in_file(File file);

// Whether two open files are one regular file, by whatever names they were opened; a pipe, a
// device or a file that cannot be examined is no regular file.
bool same_regular_file(File first, File second);

// A file opened by its path, or the failure that kept it from opening. Paths are UTF-8.
struct Opening {
    File file{};
    SystemError error{};
    bool is_input = false;  // for an output file: it is the object `input` reads, and stays shut
};

// Opens an existing file for reading.
Opening open_input_file(const char* path);

// Opens `path` for writing raw bytes, created when missing with the system's default permissions.
// When it is the very object that `input` reads, by whatever name (a file, a pipe, a FIFO, a
// socket or a block device), it is shut again untouched and `is_input` is set; a character device
// is never refused, since what is written to it does not come back as its input. Otherwise a
// regular file is emptied, and any other file is written as it is. No standard stream's place is
// ever taken by a file the programs open, even when that stream is closed.
Opening open_output_file(const char* path, File input);

// A file made to take the place of an existing one: created new and empty, with a name no file
// had, in the folder of the file it is for, and opened for writing. `path` names it, for
// replace_file and remove_file.
struct NewFile {
    File file{};
    std::string path;
    SystemError error{};
};

// Creates the file that is to take `path`'s place, beside it, with what `model`, the file that
// `path` names, opened, has of its own: on POSIX its permissions, and its owner and group where
// the system lets the program give them; on Windows its attributes, beside the access rights that
// its folder gives.
[[nodiscard]] NewFile create_file_beside(const char* path, File model);

// Writes what the system still holds of `file` to its disk: once this succeeds, its bytes survive
// a crash of the system.
[[nodiscard]] SystemError flush_to_disk(File file);

// Puts the closed file `replacement`, made by create_file_beside, in `path`'s place in one step,
// which the disk keeps: at every moment `path` names either the old file whole or the new one
// whole, and `replacement` no longer exists once this succeeds. A failure leaves both as they
// were.
[[nodiscard]] SystemError replace_file(const char* path, const char* replacement);

[[nodiscard]] SystemError remove_file(const char* path);

// The path of the file that `path` names after its symbolic links are followed, so that a link
// stays a link when the file it names is replaced; `path` itself where it names none, or where
// the system follows no links for this.
[[nodiscard]] std::string linked_file(const char* path);

// Whether a backslash separates the parts of a path, as on Windows, where no name can hold a
// control byte either.
bool backslash_separates_paths();

// The program's arguments after its own name, as UTF-8: from argv on POSIX, from the command
// line's UTF-16 on Windows, where argv holds only what the code page could show.
std::vector<std::string> arguments(int argc, char** argv);

}  // namespace quorbel::platform
