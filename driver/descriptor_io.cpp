#include "driver/descriptor_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

int open_output_file(const char* path) {
    return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

bool is_character_device(int descriptor) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 && S_ISCHR(status.st_mode);
}

}  // namespace quorbel
