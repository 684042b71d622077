// The POSIX system operations on real descriptors: the retry of interrupted calls, which no
// other code repeats, what standard input is and how long a file is, and the output file's
// guards.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/system.h"
#include "tests/scratch_files.h"

namespace quorbel::platform {
namespace {

namespace fs = std::filesystem;

// The handler and the test body share this counter, and `volatile std::sig_atomic_t` is a type
// that a signal handler may write. A count of 1 at the end of a test proves that the signal really
// arrived.
volatile std::sig_atomic_t signals_caught = 0;

void count_signal(int) {
    signals_caught = signals_caught + 1;
}

// A handler for SIGUSR1 that does not restart interrupted calls, so that they fail with EINTR.
class InterruptingSignal {
  public:
    // Must be constructed before the child is forked: until the handler is in place, SIGUSR1 has
    // its default action, which ends the process.
    InterruptingSignal() {
        struct sigaction action {};
        action.sa_handler = count_signal;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART here. With it the kernel would resume a blocked read or write by itself,
        // and the tests would pass even if the code under test had no retry.
        action.sa_flags = 0;
        EXPECT_EQ(::sigaction(SIGUSR1, &action, &previous_), 0);
        signals_caught = 0;
    }
    ~InterruptingSignal() { ::sigaction(SIGUSR1, &previous_, nullptr); }
    // A copy would put the previous handler back when it is destroyed, while the first object
    // still relies on its own.
    InterruptingSignal(const InterruptingSignal&) = delete;
    InterruptingSignal& operator=(const InterruptingSignal&) = delete;

  private:
    struct sigaction previous_ {};
};

// A child that waits, signals this process while it is blocked in a call, waits again, and then
// does `unblock` and ends.
template <typename Unblock>
pid_t interrupt_then(Unblock unblock) {
    // Taken before the fork, since in the child `getpid` would name the child itself.
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    // The first 100 ms let the parent reach its blocking call, and the second 100 ms let it take
    // the signal and block again. `unblock` thus runs about 200 ms after the fork, when only a
    // repeated call can still be waiting for it.
    if (child == 0) {
        ::usleep(100000);
        ::kill(parent, SIGUSR1);
        ::usleep(100000);
        unblock();
        // Ends the child without exit handlers, static destructors or a flush of stdio buffers, so
        // that it neither goes on with the test run nor prints the parent's buffered output a
        // second time.
        std::_Exit(0);
    }
    // An EXPECT, since ASSERT macros return without a value and cannot stand in a function that
    // returns one.
    EXPECT_GT(child, 0);
    return child;
}

TEST(SystemPosix, RetriesAnInterruptedRead) {
    InterruptingSignal signal;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The child has its own copy of the write end from the fork, so the parent can close its own
    // straight after. If the child then ends without writing, the read sees end of input instead
    // of waiting forever.
    const pid_t child = interrupt_then([&] { (void)::write(ends[1], "x", 1); });
    ::close(ends[1]);
    unsigned char byte = 0;
    const Transfer read = read_some({ends[0]}, &byte, 1);
    EXPECT_FALSE(read.error) << read.error.text();
    EXPECT_EQ(read.count, 1U);
    EXPECT_EQ(byte, 'x');
    // Without this check an uninterrupted read would pass as well: the byte alone does not show
    // that a retry took place.
    EXPECT_EQ(signals_caught, 1);
    EXPECT_EQ(::waitpid(child, nullptr, 0), child);
    ::close(ends[0]);
}

TEST(SystemPosix, RetriesAnInterruptedWrite) {
    InterruptingSignal signal;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // A full pipe, so that the next write waits for the reader.
    ASSERT_EQ(::fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
    const std::string block(4096, 'f');
    // In non-blocking mode the loop ends when a write fails because nothing more fits. On Linux a
    // pipe takes a block of 4096 bytes whole or not at all, so with the default capacity of 64
    // KiB, 16 blocks fill it to the last byte.
    while (::write(ends[1], block.data(), block.size()) > 0) {
    }
    // Back to blocking mode; otherwise the write under test would fail at once with EAGAIN and
    // never be there to interrupt.
    ASSERT_EQ(::fcntl(ends[1], F_SETFL, 0), 0);
    // The child first closes its copy of the write end. While it held one, its own draining loop
    // could never see the end of the pipe and would not finish.
    const pid_t child = interrupt_then([&] {
        ::close(ends[1]);
        char drained[4096];
        while (::read(ends[0], drained, sizeof drained) > 0) {
        }
    });
    ::close(ends[0]);
    const unsigned char byte = 'w';
    const Transfer written = write_some({ends[1]}, &byte, 1);
    EXPECT_FALSE(written.error) << written.error.text();
    EXPECT_EQ(written.count, 1U);
    EXPECT_EQ(signals_caught, 1);
    ::close(ends[1]);
    // Waiting comes after the parent has closed its write end: the child reads until no writer is
    // left, so the other order would leave both processes waiting for each other.
    EXPECT_EQ(::waitpid(child, nullptr, 0), child);
}

TEST(SystemPosix, ReadFailureSaysTheSystemsWords) {
    unsigned char byte = 0;
    const Transfer read = read_some({-1}, &byte, 1);
    // -1 is never an open descriptor, so the failure is the same on each run.
    EXPECT_EQ(read.error, SystemError(EBADF));
    EXPECT_EQ(read.error.text(), "Bad file descriptor");
}

class SystemPosixFiles : public testing::ScratchDirectoryTest {};

TEST_F(SystemPosixFiles, TellsWhatAnInputIs) {
    const fs::path file = directory_ / "listing.lst";
    testing::write_file(file, "10 DATA 1\n");
    const Opening opened = open_input_file(file.c_str());
    ASSERT_FALSE(opened.error);
    EXPECT_EQ(input_kind(opened.file), InputKind::file);
    // The count runs from the read position, not from the start of the file: the listing has 10
    // bytes, and after a read of 4 there are 6 left.
    EXPECT_EQ(bytes_left_in_file(opened.file), 10U);
    unsigned char start[4];
    ASSERT_EQ(read_some(opened.file, start, sizeof start).count, 4U);
    EXPECT_EQ(bytes_left_in_file(opened.file), 6U);
    EXPECT_FALSE(close(opened.file));

    const int null = ::open("/dev/null", O_RDONLY);
    EXPECT_EQ(input_kind({null}), InputKind::character_device);
    // A descriptor that cannot be examined counts as a file here, yet the loop below expects no
    // size for it.
    EXPECT_EQ(input_kind({-1}), InputKind::file);
    // Only a regular file has a size to go by.
    for (const int descriptor : {null, -1}) {
        EXPECT_EQ(bytes_left_in_file({descriptor}), std::nullopt) << descriptor;
    }
    // POSIX lets a folder be opened for reading, so the opening succeeds and it is the size query
    // that has to tell a folder from a regular file.
    const Opening directory = open_input_file(directory_.c_str());
    ASSERT_FALSE(directory.error);
    EXPECT_EQ(bytes_left_in_file(directory.file), std::nullopt);
    EXPECT_FALSE(close(directory.file));
    ::close(null);
}

TEST(SystemPosix, TellsPipesAndSocketsAsPipes) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_EQ(input_kind({ends[0]}), InputKind::pipe);
    // A socket has a file type of its own in POSIX, so this checks that `input_kind` puts it
    // together with pipes.
    int sockets[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets), 0);
    EXPECT_EQ(input_kind({sockets[0]}), InputKind::pipe);
    for (const int descriptor : {ends[0], sockets[0]}) {
        EXPECT_EQ(bytes_left_in_file({descriptor}), std::nullopt) << descriptor;
    }
    for (const int descriptor : {ends[0], ends[1], sockets[0], sockets[1]}) {
        ::close(descriptor);
    }
}

// Whatever the input, the output file is opened only when it is not that input, and a regular
// file is emptied only then.
TEST_F(SystemPosixFiles, OutputFileIsNeverTheInput) {
    const fs::path listing = directory_ / "listing.lst";
    testing::write_file(listing, "10 DATA 1\n");
    const Opening input = open_input_file(listing.c_str());
    ASSERT_FALSE(input.error);
    const Opening same = open_output_file(listing.c_str(), input.file);
    // Being the input is reported through `is_input` and not as an error, so a caller has to look
    // at both. The unchanged text shows that the file was not emptied before the comparison.
    EXPECT_TRUE(same.is_input);
    EXPECT_FALSE(same.error);
    EXPECT_EQ(testing::read_file(listing), "10 DATA 1\n");

    const fs::path other = directory_ / "out.bin";
    testing::write_file(other, "old");
    const Opening output = open_output_file(other.c_str(), input.file);
    ASSERT_FALSE(output.error);
    EXPECT_FALSE(output.is_input);
    EXPECT_EQ(testing::read_file(other), "");
    EXPECT_FALSE(close(output.file));
    EXPECT_FALSE(close(input.file));

    // Input and output are the same device here, and still `is_input` stays false: reading and
    // writing /dev/null at once is allowed.
    const int null = ::open("/dev/null", O_RDONLY);
    const Opening device = open_output_file("/dev/null", {null});
    EXPECT_FALSE(device.is_input);
    EXPECT_FALSE(close(device.file));
    ::close(null);
}

TEST(SystemPosix, OutputFileIsNeverTheInputPipe) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // On Linux this path opens the pipe behind the descriptor anew, which gives a pipe without a
    // name a path that `open_output_file` can take.
    const std::string own_input = "/proc/self/fd/" + std::to_string(ends[0]);
    EXPECT_TRUE(open_output_file(own_input.c_str(), {ends[0]}).is_input);
    // The same path with no valid input to compare against now opens. Opening a pipe for writing
    // waits until it has a reader, and `ends[0]`, still open, is that reader.
    const Opening into_other_pipe = open_output_file(own_input.c_str(), {-1});
    EXPECT_FALSE(into_other_pipe.is_input);
    EXPECT_FALSE(close(into_other_pipe.file));
    ::close(ends[0]);
    ::close(ends[1]);
}

// One regular file by the name of a symbolic link, and by the name of a hard link, which is as
// much its name as the first.
class SystemPosixNames : public testing::ScratchDirectoryTest {
  protected:
    // Takes the way of linking as a plain function pointer, which the tests' lambdas convert to
    // because they capture nothing. The existing file comes first and the new name second.
    void expect_one_regular_file(void (*make_link)(const fs::path&, const fs::path&)) {
        const fs::path file = directory_ / "file.bin";
        testing::write_file(file, "x");
        const fs::path link = directory_ / "link.bin";
        make_link(file, link);
        const Opening first = open_input_file(file.c_str());
        const Opening second = open_input_file(link.c_str());
        const Opening null = open_input_file("/dev/null");
        const Opening other_null = open_input_file("/dev/null");
        EXPECT_TRUE(same_regular_file(first.file, second.file));
        EXPECT_FALSE(same_regular_file(first.file, null.file));
        // Both descriptors are the same device, but the answer is true for regular files only.
        EXPECT_FALSE(same_regular_file(null.file, other_null.file));
        EXPECT_FALSE(same_regular_file(first.file, {-1}));
        for (const Opening& opening : {first, second, null, other_null}) {
            EXPECT_FALSE(close(opening.file));
        }
    }
};

TEST_F(SystemPosixNames, TellsOneRegularFileByASymbolicLink) {
    expect_one_regular_file(
        [](const fs::path& file, const fs::path& link) { fs::create_symlink(file, link); });
}

TEST_F(SystemPosixNames, TellsOneRegularFileByAHardLink) {
    expect_one_regular_file(
        [](const fs::path& file, const fs::path& link) { fs::create_hard_link(file, link); });
}

// A file opened while a standard stream is closed does not take its place.
TEST_F(SystemPosixFiles, OpenedFilesStayAboveTheStandardStreams) {
    const fs::path listing = directory_ / "listing.lst";
    testing::write_file(listing, "10 DATA 1\n");
    // Keeps the real standard input under another number, so that descriptor 0 can be freed for
    // the test and put back afterwards.
    const int saved = ::dup(STDIN_FILENO);
    ::close(STDIN_FILENO);
    const Opening input = open_input_file(listing.c_str());
    const Opening output = open_output_file((directory_ / "out.bin").c_str(), {-1});
    // POSIX gives `open` the lowest free number. Getting 0 here proves that the two openings
    // before it left that place empty.
    const int lowest_free = ::open("/dev/null", O_RDONLY);
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    // The checks wait until standard input is back, so a failed ASSERT cannot leave the later
    // tests without it. After `dup2`, number 0 is the restored stream and must stay open, hence
    // the -1 in the `close` below, which closes nothing.
    EXPECT_EQ(lowest_free, STDIN_FILENO);
    ::close(lowest_free == STDIN_FILENO ? -1 : lowest_free);
    ASSERT_FALSE(input.error);
    ASSERT_FALSE(output.error);
    EXPECT_GT(input.file.value, STDERR_FILENO);
    EXPECT_GT(output.file.value, STDERR_FILENO);
    EXPECT_FALSE(close(input.file));
    EXPECT_FALSE(close(output.file));
}

// A file replaced in one step: the new one is made beside it with its permissions, takes its
// place whole, and leaves no other name behind.
TEST_F(SystemPosixFiles, ReplacesAFileByANewOneBesideIt) {
    const fs::path listing = directory_ / "listing.lst";
    testing::write_file(listing, "old");
    // 0640 differs from the 0600 of a typical temporary file and from the 0644 that the common
    // umask 022 yields, so finding it on the new file shows that it was carried over.
    fs::permissions(listing, fs::perms{0640});
    const Opening old = open_input_file(listing.c_str());
    ASSERT_FALSE(old.error);
    const NewFile created = create_file_beside(listing.c_str(), old.file);
    ASSERT_FALSE(created.error) << created.error.text();
    EXPECT_GT(created.file.value, STDERR_FILENO);
    // The new file has to be in the same folder, because a rename replaces a file in one step only
    // within one file system.
    EXPECT_EQ(fs::path(created.path).parent_path(), directory_);
    // `rfind` with position 0 tries only the start of the name, so a result of 0 means that the
    // name begins with this prefix.
    EXPECT_EQ(fs::path(created.path).filename().string().rfind(".listing.lst.", 0), 0U);
    EXPECT_EQ(fs::status(created.path).permissions(), fs::perms{0640});
    EXPECT_EQ(testing::read_file(created.path), "");
    const unsigned char bytes[] = {'n', 'e', 'w'};
    EXPECT_EQ(write_some(created.file, bytes, sizeof bytes).count, sizeof bytes);
    // Written, flushed, closed and only then renamed: if the rename came before the flush, a crash
    // could leave the listing's name on a file whose bytes never reached the disk.
    EXPECT_FALSE(flush_to_disk(created.file));
    EXPECT_FALSE(close(created.file));
    // Until it is replaced, the old file is whole under its name.
    EXPECT_EQ(testing::read_file(listing), "old");
    // The file to be replaced comes first, then the one that takes its place.
    EXPECT_FALSE(replace_file(listing.c_str(), created.path.c_str()));
    EXPECT_EQ(testing::read_file(listing), "new");
    EXPECT_EQ(fs::status(listing).permissions(), fs::perms{0640});
    EXPECT_FALSE(fs::exists(created.path));
    // The old file's bytes stay readable through what held it open.
    unsigned char read[8];
    EXPECT_EQ(read_some(old.file, read, sizeof read).count, 3U);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(read), 3), "old");
    EXPECT_FALSE(close(old.file));

    // Two new files for one name have names of their own.
    const Opening model = open_input_file(listing.c_str());
    const NewFile first = create_file_beside(listing.c_str(), model.file);
    // Made while the first still exists, so a name fixed by the listing alone would collide.
    const NewFile second = create_file_beside(listing.c_str(), model.file);
    EXPECT_NE(first.path, second.path);
    for (const NewFile& made : {first, second}) {
        EXPECT_FALSE(close(made.file));
        EXPECT_FALSE(remove_file(made.path.c_str()));
    }
    EXPECT_FALSE(close(model.file));
    // Only the listing itself is left; a default-constructed `directory_iterator` is the end of
    // the range.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory_), fs::directory_iterator()), 1);
}

// Each step that fails says why and changes nothing.
TEST_F(SystemPosixFiles, FailedReplacementChangesNothing) {
    const fs::path listing = directory_ / "listing.lst";
    testing::write_file(listing, "old");
    const fs::path folder = directory_ / "folder";
    fs::create_directory(folder);
    const Opening model = open_input_file(listing.c_str());
    ASSERT_FALSE(model.error);

    EXPECT_EQ(
        create_file_beside((directory_ / "missing" / "listing.lst").c_str(), model.file).error,
        SystemError(ENOENT));
    // The folder is writable here, so the error comes from the model's descriptor: the new file
    // cannot be made without a model to examine.
    EXPECT_EQ(create_file_beside(listing.c_str(), {-1}).error, SystemError(EBADF));
    EXPECT_EQ(replace_file(listing.c_str(), (directory_ / "missing.lst").c_str()),
              SystemError(ENOENT));
    // A file cannot be renamed over a folder, not even over an empty one like this.
    EXPECT_EQ(replace_file(folder.c_str(), listing.c_str()), SystemError(EISDIR));
    EXPECT_EQ(remove_file((directory_ / "missing.lst").c_str()), SystemError(ENOENT));
    EXPECT_EQ(flush_to_disk({-1}), SystemError(EBADF));
    EXPECT_EQ(testing::read_file(listing), "old");
    EXPECT_TRUE(fs::is_empty(folder));
    // The listing and the folder make 2; a new file left behind by a failed `create_file_beside`
    // would make 3.
    EXPECT_EQ(std::distance(fs::directory_iterator(directory_), fs::directory_iterator()), 2);
    EXPECT_FALSE(close(model.file));
}

TEST_F(SystemPosixFiles, FollowsLinksToTheFileTheyName) {
    const fs::path target = directory_ / "target.lst";
    testing::write_file(target, "x");
    // The link texts are relative, so they count from the folder that holds the link, not from the
    // working directory. second.lst leads to link.lst and that to target.lst, which checks that a
    // chain is followed to its end.
    fs::create_symlink("target.lst", directory_ / "link.lst");
    fs::create_symlink("link.lst", directory_ / "second.lst");
    // The expected path is made canonical as well, since the temporary folder may itself be
    // reached through a link.
    const std::string real = fs::canonical(target).string();
    EXPECT_EQ(linked_file((directory_ / "second.lst").c_str()), real);
    EXPECT_EQ(linked_file(target.c_str()), real);
    const std::string missing = (directory_ / "missing.lst").string();
    // A name that leads to no file comes back unchanged, so a caller gets a usable path either
    // way.
    EXPECT_EQ(linked_file(missing.c_str()), missing);
}

}  // namespace
}  // namespace quorbel::platform
