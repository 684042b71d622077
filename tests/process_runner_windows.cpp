// The process runner on Windows: the program started with CreateProcessW, its standard streams
// inherited handles of scratch files, pipes, a folder or nothing at all.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/process_runner.h"

namespace quorbel::testing {
namespace {

std::wstring wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, converted.data(), length);
    return converted;
}

// The binaries' paths made whole while the current folder is still the one the test started in:
// a test may change it, and a path without a drive is taken on the current one.
const std::filesystem::path quorbel_binary = std::filesystem::absolute(QUORBEL_BINARY);
const std::filesystem::path check_binary = std::filesystem::absolute(QUORBEL_CHECK_BINARY);
const std::filesystem::path list_binary = std::filesystem::absolute(QUORBEL_LIST_BINARY);

SECURITY_ATTRIBUTES inherited = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A file of the system's temporary folder that the child inherits and that is removed when its
// last handle is closed.
HANDLE scratch_file() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    EXPECT_NE(::GetTempPathW(MAX_PATH + 1, folder), 0U);
    EXPECT_NE(::GetTempFileNameW(folder, L"qrb", 0, name), 0U);
    HANDLE file =
        ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, share_all, &inherited, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    return file;
}

// Writes the bytes until they are all written or the reader has gone.
bool write_all(HANDLE file, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        DWORD written = 0;
        const auto size = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 16));
        if (::WriteFile(file, bytes.data() + done, size, &written, nullptr) == 0 || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

// Everything left to read, to the end of a file or of a pipe.
std::string read_rest(HANDLE file) {
    std::string bytes;
    char block[4096];
    DWORD count = 0;
    while (::ReadFile(file, block, sizeof block, &count, nullptr) != 0 && count > 0) {
        bytes.append(block, count);
    }
    return bytes;
}

std::string read_whole(HANDLE file) {
    EXPECT_NE(::SetFilePointer(file, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    return read_rest(file);
}

LARGE_INTEGER offset(long long bytes) {
    LARGE_INTEGER at{};
    at.QuadPart = bytes;
    return at;
}

long position(HANDLE file) {
    LARGE_INTEGER at{};
    EXPECT_NE(::SetFilePointerEx(file, LARGE_INTEGER{}, &at, FILE_CURRENT), 0);
    return static_cast<long>(at.QuadPart);
}

// A word of the command line as the C runtime and CommandLineToArgvW split it again: quoted
// when it holds a space, a tab or a quote, or is empty, with the backslashes before a quote
// doubled.
std::wstring quoted(const std::wstring& word) {
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return word;
    }
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t character : word) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(character == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        text.push_back(character);
        backslashes = 0;
    }
    text.append(2 * backslashes, L'\\');
    text.push_back(L'"');
    return text;
}

}  // namespace

const ExpectedFailures& expected_failures() {
    // A folder cannot be opened as a file, for reading or for writing; a handle of one, opened as
    // a folder, cannot be read.
    static const ExpectedFailures failures = {
        platform::SystemError(ERROR_FILE_NOT_FOUND),   platform::SystemError(ERROR_PATH_NOT_FOUND),
        platform::SystemError(ERROR_ACCESS_DENIED),    platform::SystemError(ERROR_ACCESS_DENIED),
        platform::SystemError(ERROR_INVALID_FUNCTION), platform::SystemError(ERROR_INVALID_HANDLE),
    };
    return failures;
}

Result run_quorbel(const std::vector<std::string>& arguments, const Input& input,
                   const StandardOutput& standard_output, int time_limit) {
    return run_program(quorbel_binary.string(), arguments, input, standard_output, time_limit);
}

Result run_check(const std::vector<std::string>& arguments, const Input& input,
                 const StandardOutput& standard_output, int time_limit) {
    return run_program(check_binary.string(), arguments, input, standard_output, time_limit);
}

Result run_list(const std::vector<std::string>& arguments, const Input& input,
                const StandardOutput& standard_output, int time_limit) {
    return run_program(list_binary.string(), arguments, input, standard_output, time_limit);
}

Result run_program(const std::string& binary, const std::vector<std::string>& arguments,
                   const Input& input, const StandardOutput& standard_output, int time_limit) {
    Result result;
    HANDLE output = scratch_file();
    HANDLE errors = scratch_file();

    HANDLE child_input = nullptr;
    HANDLE pipe_input = nullptr;  // the end of a pipe that the writer feeds
    switch (input.kind) {
        case Input::file:
            child_input = scratch_file();
            EXPECT_NE(::SetFilePointerEx(child_input, offset(input.offset), nullptr, FILE_BEGIN),
                      0);
            EXPECT_TRUE(write_all(child_input, input.bytes));
            EXPECT_NE(::SetFilePointerEx(child_input, offset(input.offset), nullptr, FILE_BEGIN),
                      0);
            break;
        case Input::pipe:
            EXPECT_NE(::CreatePipe(&child_input, &pipe_input, &inherited, 0), 0);
            EXPECT_NE(::SetHandleInformation(pipe_input, HANDLE_FLAG_INHERIT, 0), 0);
            break;
        case Input::path:
            child_input = ::CreateFileW(wide(input.bytes).c_str(), GENERIC_READ, share_all,
                                        &inherited, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            EXPECT_NE(child_input, INVALID_HANDLE_VALUE) << input.bytes;
            break;
        case Input::directory:
            // Opened as a folder is opened, to list it; reading it as a file then fails.
            child_input = ::CreateFileW(std::filesystem::temp_directory_path().c_str(),
                                        GENERIC_READ, share_all, &inherited, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            EXPECT_NE(child_input, INVALID_HANDLE_VALUE);
            break;
        case Input::terminal:
        case Input::new_terminal:
            ADD_FAILURE() << "this runner has no console to type into";
            break;
        case Input::closed:
            break;
    }

    HANDLE child_output = output;
    HANDLE broken_pipe_reader = nullptr;
    switch (standard_output.kind) {
        case StandardOutput::file:
            break;
        case StandardOutput::closed:
            child_output = nullptr;
            break;
        case StandardOutput::broken_pipe:
            EXPECT_NE(::CreatePipe(&broken_pipe_reader, &child_output, &inherited, 0), 0);
            ::CloseHandle(broken_pipe_reader);
            break;
        case StandardOutput::full:
            ADD_FAILURE() << "this system has no full device";
            child_output = nullptr;
            break;
        case StandardOutput::appended:
            child_output =
                ::CreateFileW(wide(standard_output.path).c_str(), FILE_APPEND_DATA, share_all,
                              &inherited, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            EXPECT_NE(child_output, INVALID_HANDLE_VALUE) << standard_output.path;
            break;
        case StandardOutput::truncated:
            child_output =
                ::CreateFileW(wide(standard_output.path).c_str(), GENERIC_WRITE, share_all,
                              &inherited, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            EXPECT_NE(child_output, INVALID_HANDLE_VALUE) << standard_output.path;
            break;
    }

    std::wstring command_line = quoted(std::filesystem::path(wide(binary)).filename().wstring());
    for (const std::string& argument : arguments) {
        command_line += L" " + quoted(wide(argument));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child_input;
    startup.hStdOutput = child_output;
    startup.hStdError = errors;
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessW(wide(binary).c_str(), command_line.data(), nullptr,
                                          nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    EXPECT_NE(started, 0) << binary << ": error " << ::GetLastError();

    // The pipe is fed while the program reads it, however much it holds; once the program has
    // ended, what it left is read here, which also lets a writer that waits for room finish.
    std::thread writer;
    if (pipe_input != nullptr) {
        writer = std::thread([&] {
            (void)write_all(pipe_input, input.bytes);
            ::CloseHandle(pipe_input);
        });
    }

    if (started != 0) {
        const DWORD limit = time_limit > 0 ? static_cast<DWORD>(time_limit) * 1000 : INFINITE;
        if (::WaitForSingleObject(process.hProcess, limit) == WAIT_TIMEOUT) {
            ::TerminateProcess(process.hProcess, 1);
            result.timed_out = true;
            EXPECT_EQ(::WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
        }
        DWORD code = 0;
        EXPECT_NE(::GetExitCodeProcess(process.hProcess, &code), 0);
        result.status = static_cast<int>(code);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }

    if (standard_output.kind == StandardOutput::broken_pipe ||
        standard_output.kind == StandardOutput::appended ||
        standard_output.kind == StandardOutput::truncated) {
        ::CloseHandle(child_output);
    }
    if (input.kind == Input::pipe) {
        result.unread = read_rest(child_input);
        writer.join();
    }
    if (input.kind == Input::file || input.kind == Input::path) {
        result.input_read = position(child_input);
    }
    if (child_input != nullptr && child_input != INVALID_HANDLE_VALUE) {
        ::CloseHandle(child_input);
    }

    result.output = read_whole(output);
    result.errors = read_whole(errors);
    ::CloseHandle(output);
    ::CloseHandle(errors);
    return result;
}

}  // namespace quorbel::testing
