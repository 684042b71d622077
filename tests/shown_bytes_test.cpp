#include "streams/shown_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace quorbel {
namespace {

struct ShownCase {
    std::string bytes;
    std::string as_name;   // shown with UTF-8 characters
    std::string as_bytes;  // shown without them
};

const ShownCase shown_cases[] = {
    // printable ASCII, and the backslash that must not pass for an escape
    {"listing.lst", "listing.lst", "listing.lst"},
    {"a\\x1b", "a\\\\x1b", "a\\\\x1b"},
    // control bytes and DEL
    {"a\x1b[2Jb", "a\\x1b[2Jb", "a\\x1b[2Jb"},
    {"a\nb\r\t", "a\\x0ab\\x0d\\x09", "a\\x0ab\\x0d\\x09"},
    {std::string("\0\x7f", 2), "\\x00\\x7f", "\\x00\\x7f"},
    // UTF-8 characters, of every length
    {"bytes-\xc3\xa4.bin", "bytes-\xc3\xa4.bin", "bytes-\\xc3\\xa4.bin"},
    {"\xe2\x82\xac \xf0\x9f\x98\x80", "\xe2\x82\xac \xf0\x9f\x98\x80",
     "\\xe2\\x82\\xac \\xf0\\x9f\\x98\\x80"},
    {"\xc2\xa0", "\xc2\xa0", "\\xc2\\xa0"},
    // what is no printable character of valid UTF-8: C1 controls, a cut sequence, a stray
    // continuation byte, overlong forms, surrogates, past U+10FFFF, text-moving marks
    {"\xc2\x9b"
     "2J",
     "\\xc2\\x9b2J", "\\xc2\\x9b2J"},
    {"a\xc3", "a\\xc3", "a\\xc3"},
    {"\xe2\x82", "\\xe2\\x82", "\\xe2\\x82"},
    {"\x80", "\\x80", "\\x80"},
    {"\xc0\xaf", "\\xc0\\xaf", "\\xc0\\xaf"},
    {"\xe0\x80\xaf", "\\xe0\\x80\\xaf", "\\xe0\\x80\\xaf"},
    {"\xed\xa0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},
    {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "\\xf4\\x90\\x80\\x80"},
    {"a\xe2\x80\xae"
     "b",
     "a\\xe2\\x80\\xaeb", "a\\xe2\\x80\\xaeb"},
    {"\xe2\x80\xa8", "\\xe2\\x80\\xa8", "\\xe2\\x80\\xa8"},
    {"\xff\xfe", "\\xff\\xfe", "\\xff\\xfe"},
};

TEST(ShownBytes, EscapesEveryByteThatIsNoPrintableCharacter) {
    for (const ShownCase& c : shown_cases) {
        EXPECT_EQ(shown_bytes(c.bytes, NonAscii::utf8_characters), c.as_name) << c.as_bytes;
        EXPECT_EQ(shown_bytes(c.bytes, NonAscii::escaped), c.as_bytes) << c.as_bytes;
    }
}

// Where a backslash separates a path's parts it stands as it is in a name; everywhere else it is
// doubled, so that it never passes for an escape.
TEST(ShownBytes, NamesKeepTheSystemsSeparator) {
    EXPECT_EQ(shown_bytes("C:\\data\\out\x1b.bin", NonAscii::utf8_characters, Backslash::as_is),
              "C:\\data\\out\\x1b.bin");
    const std::string separated =
        platform::backslash_separates_paths() ? "C:\\data\\out.bin" : "C:\\\\data\\\\out.bin";
    EXPECT_EQ(shown_name("C:\\data\\out.bin"), separated);
}

}  // namespace
}  // namespace quorbel
