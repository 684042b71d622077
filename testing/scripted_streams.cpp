/*
 * Plays back scripted reads and records writes, keeping just enough state, an ended flag in the
 * source and the counts in the sink, to abort on a call out of turn.
 */
#include "testing/scripted_streams.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quorbel::testing {
namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        (void)std::fprintf(stderr, "scripted streams: %s\n", what);
        std::abort();
    }
}

}  // namespace

// `size` must not be 0, or the loop would never advance; 5 bytes in twos give reads of 2, 2 and 1,
// and an empty input gives none.
std::vector<Read> chunks_of(const std::string& input, std::size_t size) {
    std::vector<Read> reads;
    for (std::size_t at = 0; at < input.size(); at += size) {
        reads.push_back({input.substr(at, size)});
    }
    return reads;
}

Transfer ScriptedSource::read_chunk(unsigned char* buffer, std::size_t capacity) {
    check(capacity <= 512, "a read asks for more than 512 bytes");
    check(!ended_, "standard input is read after its end or a failed read");
    ++reads_;
    if (next_ == script_.size()) {
        ended_ = true;
        return {};
    }
    const Read& read = script_[next_++];
    if (read.error) {
        ended_ = true;
        return {0, read.error};
    }
    check(read.bytes.size() <= capacity, "a scripted read is larger than the read asks for");
    std::copy_n(read.bytes.data(), read.bytes.size(), buffer);
    // An empty entry is an end of input as well, after which no read may come.
    ended_ = read.bytes.empty();
    return {read.bytes.size(), SystemError()};
}

Transfer RecordingSink::write_some(const unsigned char* bytes, std::size_t count) {
    check(closes == 0, "a write after the close");
    // The failing write is counted too, and none of its bytes are kept.
    if (++writes == fail_at_write) {
        return {0, write_error};
    }
    received.append(reinterpret_cast<const char*>(bytes), count);
    return {count, SystemError()};
}

SystemError RecordingSink::close() {
    ++closes;
    return close_error;
}

}  // namespace quorbel::testing
