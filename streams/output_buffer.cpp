/*
 * Bytes collect in a fixed array that flush empties into the sink; error_, once set, stops every
 * later write, and finish flushes before it closes.
 */
#include "streams/output_buffer.h"

#include <algorithm>
#include <cstring>

namespace quorbel {

bool OutputBuffer::flush() {
    if (error_) {
        return false;
    }
    wrote_ = wrote_ || used_ > 0;
    error_ = sink_.write_all(bytes_, used_);
    if (error_) {
        return false;
    }
    used_ = 0;
    return true;
}

// The buffer holds fewer free bytes than `count`: it is filled, written, and filled again.
bool OutputBuffer::put_bytes_across_flushes(const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        // With 6 bytes free and 10 to put, 6 are copied, the full buffer is written, and the last
        // 4 start it afresh.
        if (used_ == capacity && !flush()) {
            return false;
        }
        const std::size_t piece = std::min(count, capacity - used_);
        std::memcpy(bytes_ + used_, bytes, piece);
        used_ += piece;
        bytes += piece;
        count -= piece;
    }
    return true;
}

bool OutputBuffer::finish() {
    if (!finished_) {
        finished_ = true;
        const bool flushed = flush();
        const SystemError closed = sink_.close();
        // The sink is closed even after a failed flush, whose error is then kept over the close's.
        if (flushed) {
            error_ = closed;
        }
    }
    return !error_;
}

}  // namespace quorbel
