#include "streams/stream_seams.h"

namespace quorbel {

SystemError ByteSink::write_all(const unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        const Transfer written = write_some(bytes, count);
        if (written.error) {
            return written.error;
        }
        if (written.count == 0) {
            // A sink that takes nothing would be offered the bytes forever.
            return platform::no_space_error();
        }
        bytes += written.count;
        count -= written.count;
    }
    return SystemError();
}

}  // namespace quorbel
