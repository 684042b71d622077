#include "driver/stream_seams.h"

#include <cerrno>

namespace quorbel {

bool ByteSink::write_all(const unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write_some(bytes, count);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            // A sink that takes nothing would spin forever; call it out of space.
            errno = ENOSPC;
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace quorbel
