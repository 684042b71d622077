#include "streams/checked_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/scripted_streams.h"

namespace quorbel {
namespace {

using testing::RecordingSink;

// A sink that takes no byte of a write and reports no failure either.
class TakingNothing final : public ByteSink {
  public:
    Transfer write_some(const unsigned char*, std::size_t) override { return {}; }
    SystemError close() override { return {}; }
};

// What finish reports after `texts` were written: the first failure of a write or of the close,
// and the close's only when something was written.
TEST(CheckedOutput, FinishReportsTheFirstFailure) {
    const SystemError closing(5);
    struct FailureCase {
        std::vector<std::string> texts;
        int fail_at_write;
        SystemError close_error;
        SystemError reported;
        std::string received;
    };
    const FailureCase cases[] = {
        {{"a", "b"}, 0, {}, {}, "ab"},
        {{"a", "b", "c"}, 2, {}, platform::no_space_error(), "a"},
        {{"a", "b"}, 1, closing, platform::no_space_error(), ""},
        {{"a"}, 0, closing, closing, "a"},
        {{}, 0, closing, {}, ""},
        {{""}, 0, closing, {}, ""},
    };
    for (const FailureCase& c : cases) {
        RecordingSink sink;
        sink.fail_at_write = c.fail_at_write;
        sink.close_error = c.close_error;
        CheckedOutput output(sink);
        for (const std::string& text : c.texts) {
            output.write(text);
        }
        EXPECT_EQ(output.finish(), c.reported) << ::testing::PrintToString(c.texts);
        EXPECT_EQ(output.finish(), c.reported) << "a second finish";
        EXPECT_EQ(sink.received, c.received);
        EXPECT_EQ(sink.closes, 1);
    }
}

// A sink that takes none of the bytes has lost them, though it says no failure.
TEST(CheckedOutput, ASinkThatTakesNothingFails) {
    TakingNothing sink;
    CheckedOutput output(sink);
    output.write("lost");
    EXPECT_EQ(output.finish(), platform::no_space_error());

    TakingNothing other;
    CheckedOutput through_seam(other);
    const unsigned char byte = 'x';
    EXPECT_EQ(through_seam.write_some(&byte, 1).error, platform::no_space_error());
    EXPECT_EQ(through_seam.finish(), platform::no_space_error());
}

}  // namespace
}  // namespace quorbel
