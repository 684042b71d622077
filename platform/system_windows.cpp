// The system operations on Windows, over the handles of the Win32 API. Bytes move through
// ReadFile and WriteFile as they are: the C runtime's text mode, which would take CR and 0x1A for
// itself, is never in the way. Names and the system's words are UTF-16 there and UTF-8 here.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/system.h"

namespace quorbel::platform {
namespace {

// A single ReadFile or WriteFile moves at most this many bytes; the callers ask for less.
constexpr std::size_t largest_transfer = std::size_t{1} << 30;

// File holds a handle as its integer value, which this turns back into the very handle.
HANDLE handle(File file) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<HANDLE>(file.value);
}

File file_of(HANDLE handle) {
    return {reinterpret_cast<std::intptr_t>(handle)};
}

DWORD transfer_size(std::size_t count) {
    return static_cast<DWORD>(std::min(count, largest_transfer));
}

SystemError error_of(DWORD code) {
    return SystemError(static_cast<int>(code != ERROR_SUCCESS ? code : ERROR_IO_DEVICE));
}

SystemError last_error() {
    return error_of(::GetLastError());
}

// What UTF-16 takes of bytes that are no UTF-8: U+FFFD for each, as text shown to a person may;
// or nothing at all, as a name must, so that no other file than the one meant is ever opened.
enum class InvalidUtf8 { replaced, refused };

// UTF-16 of UTF-8 text; false for a text that the system cannot convert whole, which includes
// one of more than INT_MAX bytes.
bool to_utf16(std::string_view text, std::wstring& wide, InvalidUtf8 invalid) {
    wide.clear();
    if (text.empty()) {
        return true;
    }
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        ::SetLastError(ERROR_ARITHMETIC_OVERFLOW);
        return false;
    }
    const DWORD flags = invalid == InvalidUtf8::refused ? MB_ERR_INVALID_CHARS : 0;
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, flags, text.data(), size, nullptr, 0);
    if (length <= 0) {
        return false;
    }
    wide.resize(static_cast<std::size_t>(length));
    return ::MultiByteToWideChar(CP_UTF8, flags, text.data(), size, wide.data(), length) == length;
}

// UTF-8 of UTF-16 text; a lone surrogate becomes U+FFFD. Empty where the system cannot convert
// it whole: a system's words and a command line's arguments are far shorter than INT_MAX.
std::string to_utf8(std::wstring_view wide) {
    if (wide.empty() || wide.size() > static_cast<std::size_t>(INT_MAX)) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    if (::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr,
                              nullptr) != length) {
        return {};
    }
    return text;
}

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != 0;
}

// What GetFileType says, without the flag of a file on another machine; FILE_TYPE_UNKNOWN also
// for a handle it cannot examine.
DWORD file_type(HANDLE handle) {
    return ::GetFileType(handle) & ~static_cast<DWORD>(FILE_TYPE_REMOTE);
}

// What tells a file on a disk from every other: the serial number of its volume and its index on
// that volume, which its hard links share. A volume of 0 is one that could not be told.
struct DiskFileIdentity {
    bool known = false;
    DWORD volume = 0;
    ULONGLONG index = 0;
};

DiskFileIdentity identity_of(HANDLE handle) {
    if (file_type(handle) != FILE_TYPE_DISK) {
        return {};
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(handle, &information) != 0) {
        return {true, information.dwVolumeSerialNumber,
                ULONGLONG{information.nFileIndexHigh} << 32 | information.nFileIndexLow};
    }
    // Wine tells no volume for a file that it was handed open by the process that started it,
    // but gives its index here.
    FILE_ID_INFO id{};
    if (::GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id) != 0) {
        ULONGLONG index = 0;
        std::memcpy(&index, id.FileId.Identifier, sizeof index);
        return {true, static_cast<DWORD>(id.VolumeSerialNumber), index};
    }
    return {};
}

// Two handles of one file on a disk, by whatever name each was opened. Where the volume of either
// could not be told, the index alone decides: at worst a file of the same index on another volume
// is then taken for the input and refused, and never is a file emptied that may be the input.
bool same_disk_file(HANDLE first, HANDLE second) {
    const DiskFileIdentity one = identity_of(first);
    const DiskFileIdentity other = identity_of(second);
    return one.known && other.known && one.index == other.index &&
           (one.volume == other.volume || one.volume == 0 || other.volume == 0);
}

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Whether `name` is the disk file that `input` reads, looked at without reading or writing it.
bool names_disk_file(const std::wstring& name, HANDLE input) {
    HANDLE examined = ::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, share_all, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (examined == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool same = same_disk_file(examined, input);
    ::CloseHandle(examined);
    return same;
}

Opening failed_opening(SystemError error) {
    return {file_of(INVALID_HANDLE_VALUE), error, false};
}

}  // namespace

std::string SystemError::text() const {
    wchar_t words[1024];
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code_), 0, words, static_cast<DWORD>(std::size(words)), nullptr);
    std::wstring_view text(words, length);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return "Unknown error " + std::to_string(code_);
    }
    return to_utf8(text);
}

SystemError no_space_error() {
    return SystemError(ERROR_DISK_FULL);
}

SystemError input_output_error() {
    return SystemError(ERROR_IO_DEVICE);
}

File standard_input() {
    return file_of(::GetStdHandle(STD_INPUT_HANDLE));
}

File standard_output() {
    return file_of(::GetStdHandle(STD_OUTPUT_HANDLE));
}

File standard_error() {
    return file_of(::GetStdHandle(STD_ERROR_HANDLE));
}

// A console returns one typed line a read, as the code page turns its characters into bytes.
Transfer read_some(File file, unsigned char* buffer, std::size_t capacity) {
    DWORD count = 0;
    if (::ReadFile(handle(file), buffer, transfer_size(capacity), &count, nullptr) != 0) {
        return {count, SystemError()};
    }
    const DWORD error = ::GetLastError();
    // The end of a pipe whose every writer has closed it.
    if (error == ERROR_BROKEN_PIPE) {
        return {0, SystemError()};
    }
    return {0, error_of(error)};
}

Transfer write_some(File file, const unsigned char* bytes, std::size_t count) {
    DWORD written = 0;
    if (::WriteFile(handle(file), bytes, transfer_size(count), &written, nullptr) == 0) {
        return {0, last_error()};
    }
    if (written == 0 && count != 0) {
        // A file that takes nothing would be offered the bytes forever.
        return {0, no_space_error()};
    }
    return {written, SystemError()};
}

// A console shows the bytes that WriteFile gives it in its own code page, so text goes to it as
// UTF-16 characters, all of them or a failure.
Transfer write_text_some(File file, const unsigned char* text, std::size_t count) {
    if (count == 0 || !is_console(handle(file))) {
        return write_some(file, text, count);
    }
    std::wstring wide;
    if (!to_utf16({reinterpret_cast<const char*>(text), count}, wide, InvalidUtf8::replaced)) {
        return {0, last_error()};
    }
    for (std::size_t done = 0; done < wide.size();) {
        DWORD written = 0;
        const auto size = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 1 << 14));
        if (::WriteConsoleW(handle(file), wide.data() + done, size, &written, nullptr) == 0) {
            return {0, last_error()};
        }
        if (written == 0) {
            return {0, input_output_error()};
        }
        done += written;
    }
    return {count, SystemError()};
}

SystemError close(File file) {
    if (::CloseHandle(handle(file)) == 0) {
        return last_error();
    }
    return SystemError();
}

// A console is a character device, as the device NUL is.
InputKind input_kind(File file) {
    switch (file_type(handle(file))) {
        case FILE_TYPE_CHAR:
            return InputKind::character_device;
        case FILE_TYPE_PIPE:
            return InputKind::pipe;
        default:
            return InputKind::file;
    }
}

bool same_regular_file(File first, File second) {
    return same_disk_file(handle(first), handle(second));
}

// A directory opened for reading is a disk file too; it has no size to go by.
std::optional<std::uint64_t> bytes_left_in_file(File file) {
    if (file_type(handle(file)) != FILE_TYPE_DISK) {
        return std::nullopt;
    }
    FILE_STANDARD_INFO information{};
    LARGE_INTEGER offset{};
    if (::GetFileInformationByHandleEx(handle(file), FileStandardInfo, &information,
                                       sizeof information) == 0 ||
        information.Directory || ::SetFilePointerEx(handle(file), {}, &offset, FILE_CURRENT) == 0) {
        return std::nullopt;
    }
    const LONGLONG size = information.EndOfFile.QuadPart;
    return offset.QuadPart < size ? static_cast<std::uint64_t>(size - offset.QuadPart) : 0;
}

Opening open_input_file(const char* path) {
    std::wstring name;
    if (!to_utf16(path, name, InvalidUtf8::refused)) {
        return failed_opening(last_error());
    }
    HANDLE opened = ::CreateFileW(name.c_str(), GENERIC_READ, share_all, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return failed_opening(last_error());
    }
    return {file_of(opened), SystemError(), false};
}

// The file is opened without truncating it: whether it may be emptied is only known once it is
// open, since only then does it have a volume and an index to compare with the input's. Only a
// disk file can be the input: a device never is, and a pipe opened by its name connects to a free
// instance of it, never to the one whose other end standard input holds.
Opening open_output_file(const char* path, File input) {
    std::wstring name;
    if (!to_utf16(path, name, InvalidUtf8::refused)) {
        return failed_opening(last_error());
    }
    // Reading its attributes, not its bytes, is what tells the file's identity.
    HANDLE opened = ::CreateFileW(name.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, share_all,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // The listing may be held open by whoever gave it as standard input, with no sharing of
        // writes; it is then the input, refused as such, rather than a file in use.
        if (error == ERROR_SHARING_VIOLATION && names_disk_file(name, handle(input))) {
            return {file_of(INVALID_HANDLE_VALUE), SystemError(), true};
        }
        return failed_opening(error_of(error));
    }
    Opening output{file_of(opened), SystemError(), same_disk_file(opened, handle(input))};
    if (!output.is_input && file_type(opened) == FILE_TYPE_DISK && ::SetEndOfFile(opened) == 0) {
        output.error = last_error();
    }
    if (output.error || output.is_input) {
        ::CloseHandle(opened);
        output.file = file_of(INVALID_HANDLE_VALUE);
    }
    return output;
}

// Named after the file it is for, with a number that no file beside it has, and given the old
// file's attributes (hidden, system, archive), which a replacement by a move would otherwise
// drop; its access rights are those its folder hands on, as the old file's are unless they were
// set on it alone.
NewFile create_file_beside(const char* path, File model) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(handle(model), &information) == 0) {
        return {file_of(INVALID_HANDLE_VALUE), {}, last_error()};
    }
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                       FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const DWORD attributes = information.dwFileAttributes & kept;
    const std::string name(path);
    const std::size_t separator = name.find_last_of("/\\:");
    const std::size_t base = separator == std::string::npos ? 0 : separator + 1;
    ULONGLONG number = ::GetTickCount64() ^ (ULONGLONG{::GetCurrentProcessId()} << 32);
    for (int attempt = 0; attempt < 100; ++attempt, number = number * 6364136223846793005U + 1) {
        std::string candidate = name.substr(0, base) + '.' + name.substr(base) + '.';
        for (int digit = 5; digit >= 0; --digit) {
            candidate += "0123456789abcdef"[(number >> (4 * digit)) & 0xF];
        }
        std::wstring wide;
        if (!to_utf16(candidate, wide, InvalidUtf8::refused)) {
            return {file_of(INVALID_HANDLE_VALUE), {}, last_error()};
        }
        HANDLE created =
            ::CreateFileW(wide.c_str(), GENERIC_WRITE, share_all, nullptr, CREATE_NEW,
                          attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created != INVALID_HANDLE_VALUE) {
            return {file_of(created), candidate, SystemError()};
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) {
            return {file_of(INVALID_HANDLE_VALUE), {}, last_error()};
        }
    }
    return {file_of(INVALID_HANDLE_VALUE), {}, error_of(ERROR_FILE_EXISTS)};
}

SystemError flush_to_disk(File file) {
    return ::FlushFileBuffers(handle(file)) == 0 ? last_error() : SystemError();
}

// A move within one folder is a rename, made whole or not at all; the write-through returns only
// once it is on the disk.
SystemError replace_file(const char* path, const char* replacement) {
    std::wstring to;
    std::wstring from;
    if (!to_utf16(path, to, InvalidUtf8::refused) ||
        !to_utf16(replacement, from, InvalidUtf8::refused)) {
        return last_error();
    }
    if (::MoveFileExW(from.c_str(), to.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        return last_error();
    }
    return SystemError();
}

SystemError remove_file(const char* path) {
    std::wstring name;
    if (!to_utf16(path, name, InvalidUtf8::refused) || ::DeleteFileW(name.c_str()) == 0) {
        return last_error();
    }
    return SystemError();
}

// Links on Windows are rare and mostly folders; a name is taken as it is.
std::string linked_file(const char* path) {
    return path;
}

bool backslash_separates_paths() {
    return true;
}

// The command line as CommandLineToArgvW splits it, as the C runtime does for a program's own
// arguments; argv is used only when that fails.
std::vector<std::string> arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** const words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words == nullptr) {
        return {argv + (argc > 0 ? 1 : 0), argv + argc};
    }
    std::vector<std::string> texts;
    for (int i = 1; i < count; ++i) {
        texts.push_back(to_utf8(words[i]));
    }
    ::LocalFree(static_cast<HLOCAL>(words));
    return texts;
}

}  // namespace quorbel::platform
