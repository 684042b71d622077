// The system operations on POSIX, over file descriptors and errno.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/system.h"

namespace quorbel::platform {
namespace {

int descriptor(File file) {
    return static_cast<int>(file.value);
}

File file_of(int descriptor) {
    return {descriptor};
}

SystemError last_error() {
    return SystemError(errno != 0 ? errno : EIO);
}

// A descriptor the system gave a newly opened file, moved above the standard ones: where one of
// them is closed, the file would otherwise take its place, and a read of standard input or an
// echo would then reach that file.
int above_standard_streams(int opened) {
    if (opened < 0 || opened > STDERR_FILENO) {
        return opened;
    }
    const int moved = ::fcntl(opened, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int saved = errno;
    ::close(opened);
    errno = saved;
    return moved;
}

Opening opened(int file_descriptor) {
    if (file_descriptor < 0) {
        return {{-1}, last_error(), false};
    }
    return {file_of(file_descriptor), SystemError(), false};
}

// Examines the file that a descriptor holds. Under Node, emscripten examines a descriptor by
// the name it was opened by, and the standard streams, which it was given open, have none; the
// system's names for them lead to the very objects.
bool examined(int file_descriptor, struct stat& status) {
    const bool by_descriptor = ::fstat(file_descriptor, &status) == 0;
#ifdef __EMSCRIPTEN__
    static constexpr const char* standard_names[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
    if (!by_descriptor && file_descriptor >= STDIN_FILENO && file_descriptor <= STDERR_FILENO) {
        return ::stat(standard_names[file_descriptor], &status) == 0;
    }
#endif
    return by_descriptor;
}

// Whether a part of the path is longer than a name may be. emscripten's file system over Node cuts
// every part of a path to 255 bytes without saying so, and would open or create another file than
// the one named; the system itself refuses such a name.
bool name_too_long(const char* path) {
#ifdef __EMSCRIPTEN__
    std::size_t part = 0;
    for (const char* at = path; *at != '\0'; ++at) {
        part = *at == '/' ? 0 : part + 1;
        if (part > NAME_MAX) {
            return true;
        }
    }
#else
    static_cast<void>(path);
#endif
    return false;
}

// One read, from the file's offset or, where `position` is not -1, from that position, which
// leaves the offset where it is. The one place where an interrupted read is made again.
Transfer read_from(int file_descriptor, unsigned char* buffer, std::size_t capacity,
                   off_t position = -1) {
    for (;;) {
        const ssize_t count = position < 0 ? ::read(file_descriptor, buffer, capacity)
                                           : ::pread(file_descriptor, buffer, capacity, position);
        if (count >= 0) {
            return {static_cast<std::size_t>(count), SystemError()};
        }
        if (errno != EINTR) {
            return {0, last_error()};
        }
    }
}

#ifdef __EMSCRIPTEN__
// Under Node each read is a call into JavaScript that costs more than converting the 512 bytes it
// brings. Standard input that is a regular file is therefore read in large blocks at explicit
// positions, which leave the file's offset where it is, and each read is answered from the block
// as the file would answer it. The offset is moved on, by reading again bytes already answered,
// to where the reads asked for would have left it: when a block is used up, and at exit; another
// program that shares the file finds it read exactly as far. The offset that reading starts from
// is the one Linux shows in /proc; where that cannot be learnt, and from 2 GiB on, which this
// emscripten's positioned reads cannot reach, each read goes to the system.
class InputReadAhead {
  public:
    // The one for standard input, while it answers that descriptor's reads.
    static InputReadAhead* of(int file_descriptor) {
        if (file_descriptor != STDIN_FILENO) {
            return nullptr;
        }
        static InputReadAhead input;
        return input.position_ >= 0 ? &input : nullptr;
    }

    InputReadAhead(const InputReadAhead&) = delete;
    InputReadAhead& operator=(const InputReadAhead&) = delete;
    ~InputReadAhead() { static_cast<void>(settle()); }

    // What a read of the file would give; from where reads go to the system, their own read.
    Transfer read(unsigned char* buffer, std::size_t capacity) {
        std::size_t count = 0;
        while (count < capacity) {
            if (begin_ == end_) {
                const Transfer refill = refilled();
                if (refill.error || refill.count == 0) {
                    if (count > 0) {
                        break;  // the bytes taken are this read's
                    }
                    if (!refill.error && position_ < 0) {
                        return read_from(STDIN_FILENO, buffer, capacity);
                    }
                    return refill;  // the end of the file, or a failure
                }
            }
            const std::size_t taken = std::min(capacity - count, end_ - begin_);
            std::memcpy(buffer + count, block_ + begin_, taken);
            begin_ += taken;
            position_ += static_cast<off_t>(taken);
            count += taken;
        }
        return {count, SystemError()};
    }

    // The position of the next byte a read gives.
    off_t position() const { return position_; }

  private:
    static constexpr std::size_t block_size = std::size_t{256} * 1024;
    static constexpr off_t reach = INT32_MAX;

    InputReadAhead() {
        struct stat status {};
        if (examined(STDIN_FILENO, status) && S_ISREG(status.st_mode)) {
            position_ = starting_offset();
            settled_ = position_;
        }
    }

    // Standard input's offset as Linux shows it, or -1.
    static off_t starting_offset() {
        const int shown = ::open("/proc/self/fdinfo/0", O_RDONLY | O_CLOEXEC);
        if (shown < 0) {
            return -1;
        }
        char text[256] = {};
        const Transfer read =
            read_from(shown, reinterpret_cast<unsigned char*>(text), sizeof text - 1);
        ::close(shown);
        static constexpr char field[] = "pos:";
        if (read.error || std::strncmp(text, field, sizeof field - 1) != 0) {
            return -1;
        }
        char* end = nullptr;
        const long long offset = std::strtoll(text + sizeof field - 1, &end, 10);
        return end != text + sizeof field - 1 && offset >= 0 && offset <= reach ? offset : -1;
    }

    // The next block, read once the offset has caught up: its length, 0 at the end of the file,
    // and 0 with the position -1 where reads go to the system from here on.
    Transfer refilled() {
        begin_ = 0;
        end_ = 0;
        if (const SystemError error = settle()) {
            return {0, error};
        }
        if (position_ > reach - off_t{block_size}) {
            position_ = -1;
            return {0, SystemError()};
        }
        const Transfer read = read_from(STDIN_FILENO, block_, block_size, position_);
        end_ = read.count;
        return read;
    }

    // Moves the file's offset on to the position, reading into the block, which is not answered
    // from again: at a refill its bytes are all answered, and at exit nothing reads on.
    SystemError settle() {
        while (position_ >= 0 && settled_ < position_) {
            const std::size_t lag = static_cast<std::size_t>(position_ - settled_);
            const Transfer read = read_from(STDIN_FILENO, block_, std::min(lag, block_size));
            if (read.error) {
                return read.error;
            }
            if (read.count == 0) {
                break;  // the file was cut short meanwhile
            }
            settled_ += static_cast<off_t>(read.count);
        }
        return SystemError();
    }

    off_t position_ = -1;  // -1 while reads go to the system
    off_t settled_ = -1;   // the file's offset
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    unsigned char block_[block_size] = {};
};
#endif

}  // namespace

std::string SystemError::text() const {
    return std::strerror(code_);
}

SystemError no_space_error() {
    return SystemError(ENOSPC);
}

SystemError input_output_error() {
    return SystemError(EIO);
}

File standard_input() {
    return file_of(STDIN_FILENO);
}

File standard_output() {
    return file_of(STDOUT_FILENO);
}

File standard_error() {
    return file_of(STDERR_FILENO);
}

Transfer read_some(File file, unsigned char* buffer, std::size_t capacity) {
#ifdef __EMSCRIPTEN__
    if (InputReadAhead* const input = InputReadAhead::of(descriptor(file))) {
        return input->read(buffer, capacity);
    }
#endif
    return read_from(descriptor(file), buffer, capacity);
}

Transfer write_some(File file, const unsigned char* bytes, std::size_t count) {
    for (;;) {
        const ssize_t written = ::write(descriptor(file), bytes, count);
        if (written > 0 || (written == 0 && count == 0)) {
            return {static_cast<std::size_t>(written), SystemError()};
        }
        if (written == 0) {
            // A file that takes nothing would be offered the bytes forever.
            return {0, no_space_error()};
        }
        if (errno != EINTR) {
            return {0, last_error()};
        }
    }
}

Transfer write_text_some(File file, const unsigned char* text, std::size_t count) {
    return write_some(file, text, count);
}

SystemError close(File file) {
    // Linux releases the descriptor even when close is interrupted, and a failed write behind it
    // is reported as EIO, not EINTR; so an interrupted close is no failure.
    if (::close(descriptor(file)) != 0 && errno != EINTR) {
        return last_error();
    }
    return SystemError();
}

InputKind input_kind(File file) {
    struct stat status {};
    if (!examined(descriptor(file), status)) {
        return InputKind::file;
    }
    if (S_ISCHR(status.st_mode)) {
        return InputKind::character_device;
    }
    return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) ? InputKind::pipe : InputKind::file;
}

namespace {

// Whether two examined files are one object of the system, by whatever names they were opened.
bool same_object(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

bool same_regular_file(File first, File second) {
    struct stat one {};
    struct stat other {};
    return examined(descriptor(first), one) && examined(descriptor(second), other) &&
           S_ISREG(one.st_mode) && same_object(one, other);
}

std::optional<std::uint64_t> bytes_left_in_file(File file) {
    struct stat status {};
    if (!examined(descriptor(file), status) || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    off_t offset = ::lseek(descriptor(file), 0, SEEK_CUR);
#ifdef __EMSCRIPTEN__
    // emscripten counts standard input's offset from 0, wherever the file's stood at the start.
    if (const InputReadAhead* const input = InputReadAhead::of(descriptor(file))) {
        offset = input->position();
    }
#endif
    if (offset < 0) {
        return std::nullopt;
    }
    return offset < status.st_size ? static_cast<std::uint64_t>(status.st_size - offset) : 0;
}

Opening open_input_file(const char* path) {
    if (name_too_long(path)) {
        return {{-1}, SystemError(ENAMETOOLONG), false};
    }
    return opened(above_standard_streams(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY)));
}

// The file is opened without O_TRUNC: whether it may be emptied is only known once it is open,
// since only then does it have a device and an inode to compare with the input's.
Opening open_output_file(const char* path, File input) {
    if (name_too_long(path)) {
        return {{-1}, SystemError(ENAMETOOLONG), false};
    }
    Opening output = opened(
        above_standard_streams(::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666)));
    if (output.error) {
        return output;
    }
    struct stat file {};
    struct stat input_status {};
    const bool output_examined = examined(descriptor(output.file), file);
    output.is_input = output_examined && !S_ISCHR(file.st_mode) &&
                      examined(descriptor(input), input_status) && same_object(input_status, file);
    if (!output_examined || (!output.is_input && S_ISREG(file.st_mode) &&
                             ::ftruncate(descriptor(output.file), 0) != 0)) {
        output.error = last_error();
    }
    if (output.error || output.is_input) {
        ::close(descriptor(output.file));
        output.file = {-1};
    }
    return output;
}

// Named after the file it is for and hidden as a dot file, so that a listing of the folder or a
// pattern such as *.lst does not take it for one of the user's files while it exists.
NewFile create_file_beside(const char* path, File model) {
    struct stat status {};
    if (::fstat(descriptor(model), &status) != 0) {
        return {{-1}, {}, last_error()};
    }
    const std::string name(path);
    const std::size_t slash = name.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    std::string pattern = name.substr(0, base) + '.' + name.substr(base) + ".XXXXXX";
    if (name_too_long(pattern.c_str())) {
        return {{-1}, {}, SystemError(ENAMETOOLONG)};
    }
    const int created = above_standard_streams(::mkostemp(pattern.data(), O_CLOEXEC));
    if (created < 0) {
        return {{-1}, {}, last_error()};
    }
    // The owner first, since giving a file away clears its set-user-ID and set-group-ID bits. Who
    // may not give it away keeps it as their own, with the group where they belong to it, as any
    // file they write is.
    static_cast<void>(::fchown(created, status.st_uid, status.st_gid) == 0 ||
                      ::fchown(created, static_cast<uid_t>(-1), status.st_gid) == 0);
    if (::fchmod(created, status.st_mode & 07777) != 0) {
        const SystemError error = last_error();
        ::close(created);
        ::unlink(pattern.c_str());
        return {{-1}, {}, error};
    }
    return {file_of(created), pattern, SystemError()};
}

SystemError flush_to_disk(File file) {
    return ::fsync(descriptor(file)) != 0 ? last_error() : SystemError();
}

// The folder is flushed too, so that the new name survives a crash; a file system that cannot
// flush a folder has made the rename as lasting as it can.
SystemError replace_file(const char* path, const char* replacement) {
    if (::rename(replacement, path) != 0) {
        return last_error();
    }
    const std::string name(path);
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash + 1);
    const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened >= 0) {
        (void)::fsync(opened);
        ::close(opened);
    }
    return SystemError();
}

SystemError remove_file(const char* path) {
    return ::unlink(path) != 0 ? last_error() : SystemError();
}

std::string linked_file(const char* path) {
    char* const resolved = ::realpath(path, nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string file(resolved);
    std::free(resolved);  // NOLINT(cppcoreguidelines-no-malloc): realpath's own allocation
    return file;
}

bool backslash_separates_paths() {
    return false;
}

std::vector<std::string> arguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

}  // namespace quorbel::platform
