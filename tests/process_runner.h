// Runs the built program as a user would: standard input from a file, a pipe, a directory, a
// pseudo-terminal, a path, or closed; standard output caught in a file, closed, a broken pipe or
// the full device; standard error caught in a file; and the exit status or the signal that ended
// it. One runner a system implements it: process_runner_posix.cpp with fork and exec,
// process_runner_windows.cpp with CreateProcessW, where a pseudo-terminal and the full device do
// not exist and the tests that need them are POSIX's own.
#pragma once

#include <string>
#include <vector>

#include "platform/system.h"

namespace quorbel::testing {

struct Input {
    enum Kind { file, pipe, directory, terminal, new_terminal, path, closed } kind = file;
    // The bytes of a file or a pipe; for a terminal, the typed text, written in one go; for a
    // path, the file that is opened as standard input. A terminal passes the typed bytes on as
    // they are; a new terminal is as the system sets one up, with its echo and its keys for
    // signals, the end of file and the next byte typed literally.
    std::string bytes;
    // For a file: where standard input's offset stands when the program starts, the bytes from
    // there on, a hole before them.
    long long offset = 0;
};

inline Input from_file(std::string bytes, long long offset = 0) {
    return {Input::file, std::move(bytes), offset};
}
inline Input from_pipe(std::string bytes) {
    return {Input::pipe, std::move(bytes)};
}
inline Input from_terminal(std::string typed) {
    return {Input::terminal, std::move(typed)};
}
inline Input from_new_terminal(std::string typed) {
    return {Input::new_terminal, std::move(typed)};
}
inline Input from_path(std::string path) {
    return {Input::path, std::move(path)};
}
inline Input from_directory() {
    return {Input::directory, {}};
}
inline Input closed_input() {
    return {Input::closed, {}};
}

struct StandardOutput {
    // `appended` is a file that standard output writes after its end, as a shell's `>>` opens
    // it; `truncated` one that it writes from its start once it is emptied, as `>` opens it.
    enum Kind { file, closed, broken_pipe, full, appended, truncated } kind = file;
    std::string path{};  // for `appended` and `truncated`: that file, which exists
};

inline StandardOutput appended_to(std::string path) {
    return {StandardOutput::appended, std::move(path)};
}
inline StandardOutput truncated_to(std::string path) {
    return {StandardOutput::truncated, std::move(path)};
}

struct Result {
    int status = -1;         // the exit status, or -1 when a signal ended the program
    int signal = 0;          // that signal
    bool timed_out = false;  // the program outlived its time limit and was killed
    std::string output;      // standard output
    std::string errors;      // standard error
    long input_read = -1;    // how far a file or a path given as standard input was read
    // What a terminal, or a pipe filled before the run, still held after it.
    std::string unread;
};

// `arguments` follow the program's own name. A program still running after `time_limit` seconds,
// when that is not 0, is killed.
Result run_quorbel(const std::vector<std::string>& arguments, const Input& input,
                   const StandardOutput& standard_output = {}, int time_limit = 0);

// The same for quorbel-check.
Result run_check(const std::vector<std::string>& arguments, const Input& input = from_file(""),
                 const StandardOutput& standard_output = {}, int time_limit = 0);

// The same for quorbel-list.
Result run_list(const std::vector<std::string>& arguments, const Input& input = from_file(""),
                const StandardOutput& standard_output = {}, int time_limit = 0);

// The same for another built program, named by the path of its binary.
Result run_program(const std::string& binary, const std::vector<std::string>& arguments,
                   const Input& input, const StandardOutput& standard_output = {},
                   int time_limit = 0);

// The failures that the end-to-end tests cause, as this system numbers them.
struct ExpectedFailures {
    platform::SystemError missing_file;    // a listing to check that does not exist
    platform::SystemError missing_folder;  // an output file in a folder that does not exist
    platform::SystemError folder_written;  // a folder named as the output file
    platform::SystemError folder_checked;  // a folder named as a listing to check
    platform::SystemError folder_read;     // a folder as standard input
    platform::SystemError closed_stream;   // a standard stream that was closed at the start
};

const ExpectedFailures& expected_failures();

}  // namespace quorbel::testing
