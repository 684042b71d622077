#include "driver/descriptor_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quorbel {

ssize_t DescriptorSource::read_chunk(unsigned char* buffer, std::size_t capacity) {
    return ::read(descriptor_, buffer, capacity);
}

ssize_t DescriptorSink::write_some(const unsigned char* bytes, std::size_t count) {
    return ::write(descriptor_, bytes, count);
}

int DescriptorSink::close() {
    return ::close(descriptor_);
}

// The file is opened without O_TRUNC: whether it may be emptied is only known once it is open,
// since only then does it have a device and an inode to compare with the input's.
OutputFile open_output_file(const char* path, int input_descriptor) {
    OutputFile output;
    const int descriptor = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    struct stat file {};
    if (descriptor < 0 || ::fstat(descriptor, &file) != 0) {
        output.error = errno;
    } else if (S_ISREG(file.st_mode)) {
        struct stat input {};
        if (::fstat(input_descriptor, &input) == 0 && input.st_dev == file.st_dev &&
            input.st_ino == file.st_ino) {
            output.is_input = true;
        } else if (::ftruncate(descriptor, 0) != 0) {
            output.error = errno;
        }
    }
    if (output.error != 0 || output.is_input) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        return output;
    }
    output.descriptor = descriptor;
    return output;
}

bool is_character_device(int descriptor) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISCHR(status.st_mode);
}

}  // namespace quorbel
