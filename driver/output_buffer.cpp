/*
 * Hands the buffered bytes to the sink and keeps the first failure, which stops later flushes.
 */
#include "driver/output_buffer.h"

#include <cerrno>

namespace quorbel {

bool OutputBuffer::flush() {
    if (error_ != 0) {
        return false;
    }
    if (!sink_.write_all(bytes_, used_)) {
        // An errno of 0 would read as success, so EIO replaces it.
        error_ = errno != 0 ? errno : EIO;
        return false;
    }
    used_ = 0;
    return true;
}

bool OutputBuffer::finish() {
    if (!finished_) {
        finished_ = true;
        const bool flushed = flush();
        // The sink is closed even after a failed flush, whose error is kept.
        if (sink_.close() != 0 && flushed) {
            error_ = errno != 0 ? errno : EIO;
        }
    }
    return error_ == 0;
}

}  // namespace quorbel
