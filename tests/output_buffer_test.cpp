#include "streams/output_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/scripted_streams.h"

namespace quorbel {
namespace {

using testing::RecordingSink;

// What the sink saw and what the puts returned when `bytes` went in pieces of the sizes given
// (0: byte by byte through put), repeated until all of it was put or a put failed. With
// `through_room`, each piece is copied into the buffer's room when there is room for it.
struct Outcome {
    std::string received;
    int writes;
    std::size_t pieces_accepted;
    bool finished;
};

Outcome put_in_pieces(const std::vector<std::uint8_t>& bytes, const std::vector<std::size_t>& sizes,
                      int fail_at_write, bool through_room = false) {
    RecordingSink sink;
    sink.fail_at_write = fail_at_write;
    OutputBuffer buffer(sink);
    std::size_t at = 0;
    std::size_t accepted = 0;
    for (std::size_t piece = 0; at < bytes.size(); ++piece) {
        const std::size_t size = sizes[piece % sizes.size()];
        bool put = true;
        if (size == 0) {
            put = buffer.put(bytes[at++]);
        } else {
            const std::size_t count = std::min(size, bytes.size() - at);
            std::uint8_t* const room = through_room ? buffer.room(size) : nullptr;
            if (room != nullptr) {
                std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                          bytes.begin() + static_cast<std::ptrdiff_t>(at + count), room);
                buffer.put_filled(count);
            } else {
                put = buffer.put_bytes(bytes.data() + at, count);
            }
            at += count;
        }
        if (!put) {
            break;
        }
        ++accepted;
    }
    const bool finished = buffer.finish();
    return {sink.received, sink.writes, accepted, finished};
}

// Putting a run of bytes at once must look to the sink exactly like putting them one by one:
// the same writes at the same moments, and a failure that stops at the same byte.
TEST(OutputBuffer, PutBytesWritesAsPutDoes) {
    std::vector<std::uint8_t> bytes(200000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    }
    const std::vector<std::vector<std::size_t>> piece_sizes = {
        {1}, {16}, {17, 0, 3}, {65536}, {65535, 2}, {70000}, {200000}, {0, 100000, 0},
    };
    for (const int fail_at_write : {0, 1, 2, 3, 4}) {
        const Outcome one_by_one = put_in_pieces(bytes, {0}, fail_at_write);
        for (const std::vector<std::size_t>& sizes : piece_sizes) {
            const Outcome pieces = put_in_pieces(bytes, sizes, fail_at_write);
            EXPECT_EQ(pieces.received, one_by_one.received) << "failing write " << fail_at_write;
            EXPECT_EQ(pieces.writes, one_by_one.writes) << "failing write " << fail_at_write;
            EXPECT_EQ(pieces.finished, one_by_one.finished) << "failing write " << fail_at_write;
        }
    }
}

// Bytes filled into the room and put with put_filled look to the sink as put_bytes does.
TEST(OutputBuffer, FilledRoomWritesAsPutBytesDoes) {
    std::vector<std::uint8_t> bytes(200000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 5 + i / 256);
    }
    const std::vector<std::vector<std::size_t>> piece_sizes = {
        {1}, {16}, {499}, {17, 499, 3}, {65536}, {65535, 2}, {70000}, {0, 100000, 0},
    };
    for (const int fail_at_write : {0, 1, 2, 3, 4}) {
        for (const std::vector<std::size_t>& sizes : piece_sizes) {
            const Outcome put = put_in_pieces(bytes, sizes, fail_at_write);
            const Outcome filled = put_in_pieces(bytes, sizes, fail_at_write, true);
            EXPECT_EQ(filled.received, put.received) << "failing write " << fail_at_write;
            EXPECT_EQ(filled.writes, put.writes) << "failing write " << fail_at_write;
            EXPECT_EQ(filled.pieces_accepted, put.pieces_accepted)
                << "failing write " << fail_at_write;
            EXPECT_EQ(filled.finished, put.finished) << "failing write " << fail_at_write;
        }
    }
}

TEST(OutputBuffer, RoomIsNoneOnceAWriteHasFailed) {
    RecordingSink sink;
    sink.fail_at_write = 1;
    OutputBuffer buffer(sink);
    const std::vector<std::uint8_t> bytes(65536, 1);
    EXPECT_TRUE(buffer.put_bytes(bytes.data(), bytes.size()));
    EXPECT_FALSE(buffer.put(1));
    EXPECT_EQ(buffer.room(1), nullptr);
    EXPECT_NE(buffer.room(0), nullptr);
}

TEST(OutputBuffer, PutBytesFailsOnceAWriteHasFailed) {
    RecordingSink sink;
    sink.fail_at_write = 1;
    OutputBuffer buffer(sink);
    const std::vector<std::uint8_t> bytes(65536, 1);
    EXPECT_TRUE(buffer.put_bytes(bytes.data(), bytes.size()));  // fills the buffer, no write
    EXPECT_EQ(sink.writes, 0);
    EXPECT_FALSE(buffer.put_bytes(bytes.data(), 1));
    EXPECT_EQ(sink.writes, 1);
    EXPECT_FALSE(buffer.put_bytes(bytes.data(), 1));
    EXPECT_FALSE(buffer.put(1));
    EXPECT_EQ(sink.writes, 1);
    EXPECT_FALSE(buffer.finish());
    EXPECT_EQ(sink.received, "");
}

}  // namespace
}  // namespace quorbel
