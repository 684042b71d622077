/*
 * Gathers the file through reads of up to 64 KiB, each appended to the caller's string.
 */
#include "checker/whole_file.h"

namespace quorbel {

platform::SystemError read_whole(platform::File file, std::string& bytes) {
    unsigned char chunk[64 * 1024];
    for (;;) {
        const platform::Transfer read = platform::read_some(file, chunk, sizeof chunk);
        // At the end of the file `error` is unset, so returning it reports success.
        if (read.error || read.count == 0) {
            return read.error;
        }
        bytes.append(reinterpret_cast<const char*>(chunk), read.count);
    }
}

}  // namespace quorbel
