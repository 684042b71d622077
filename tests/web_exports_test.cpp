// The web module's exported functions, run natively under the sanitizers: a listing pushed into a
// stream in chunks of any size gives what the whole listing gives at once, however its lines,
// CR LF pairs and the byte 0x1A fall across the chunks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "testing/varied_bytes.h"
#include "web/exports.h"

namespace {

void set_input(int index, const std::string& bytes) {
    std::memcpy(quorbel_input(index, bytes.size()), bytes.data(), bytes.size());
}

std::string part(int index) {
    return {quorbel_part(index), quorbel_part_size(index)};
}

// A call's status and the parts that it and the stream's earlier pushes gave, each part joined
// over the calls where `joined` says so.
struct Outcome {
    int status;
    std::vector<std::string> parts;
    bool operator==(const Outcome&) const = default;
};

Outcome whole(int (*call)(), const std::string& listing) {
    set_input(1, "");
    set_input(0, listing);
    const int status = call();
    return {status, {part(0), part(1)}};
}

// The stream's first part joined over every push and the end; its second part as the end gives it.
Outcome streamed(int (*begin)(), int (*push)(int), int (*end)(int), const std::string& listing,
                 std::size_t size) {
    set_input(1, "");
    const int id = begin();
    std::string first;
    for (std::size_t at = 0; at < listing.size(); at += size) {
        set_input(0, listing.substr(at, size));
        push(id);
        first += part(0);
    }
    const int status = end(id);
    first += part(0);
    return {status, {first, part(1)}};
}

const std::vector<std::string>& listings() {
    static const std::vector<std::string> cases = [] {
        std::vector<std::string> made = {
            "",
            "10 DATA 1,2\n20 DATA 3\r\n30 DATA 0x1F,017\n",
            "10 DATA 1\r\n20 DATA 2\r\n15 DATA 3\r\n40 DATA 4\r\n",
            "10 DATA 1\n20 REM no keyword\n",
            "10 DATA 1\n20 DATA 2\x1a 30 DATA 3\n",
            "10 DATA 1\n\x1a\n",
            "10 DATA 092,&H55\n20 DATA 1 : DATA 2\n",
            "10 DATA " + std::string(600, '1') + "\n20 DATA 5\n",
        };
        std::string many;
        for (int line = 1; line <= 3000; ++line) {
            many += std::to_string(line * 10) + " DATA " + std::to_string(line % 256) + "," +
                    std::to_string(line % 7) + (line % 3 == 0 ? "\r\n" : "\n");
        }
        made.push_back(many);
        return made;
    }();
    return cases;
}

TEST(WebExports, AStreamedConversionIsTheWholeOnes) {
    for (const std::string& listing : listings()) {
        const Outcome expected = whole(quorbel_convert, listing);
        for (const std::size_t size : {1U, 2U, 3U, 511U, 512U, 513U, 4099U, 70000U}) {
            EXPECT_EQ(streamed(quorbel_convert_stream_begin, quorbel_convert_stream_push,
                               quorbel_convert_stream_end, listing, size),
                      expected)
                << listing.substr(0, 40) << " in chunks of " << size;
        }
    }
}

TEST(WebExports, AStreamedCheckIsTheWholeOnes) {
    for (const std::string& listing : listings()) {
        const Outcome expected = whole(quorbel_check, listing);
        for (const std::size_t size : {1U, 3U, 512U, 4099U, 70000U}) {
            EXPECT_EQ(streamed(quorbel_check_stream_begin, quorbel_check_stream_push,
                               quorbel_check_stream_end, listing, size),
                      expected)
                << listing.substr(0, 40) << " in chunks of " << size;
        }
    }
}

// The listing of any bytes converts back to them, and quorbel-list's refusals keep its statuses.
TEST(WebExports, ListsAndRefusesAsQuorbelListDoes) {
    const std::string bytes = quorbel::testing::varied_bytes(5000);
    set_input(1, std::string("--base=hex\0--per-line=3", 23));
    set_input(0, bytes);
    ASSERT_EQ(quorbel_list(), 0);
    const std::string listing = part(0);
    EXPECT_EQ(whole(quorbel_convert, listing), (Outcome{0, {bytes, ""}}));

    set_input(1, "--start=0");
    set_input(0, bytes);
    EXPECT_EQ(quorbel_list(), 1);
    EXPECT_EQ(part(0).rfind("quorbel-list: --start 0: ", 0), 0U) << part(0);
    set_input(1, "--no-such-option");
    set_input(0, bytes);
    EXPECT_EQ(quorbel_list(), 64);
}

}  // namespace
