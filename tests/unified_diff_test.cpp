#include "checker/unified_diff.h"

#include <gtest/gtest.h>

#include <string>

namespace quorbel {
namespace {

// Lines "1\n" to "N\n", with the lines named in `changed` (from 1) as "N'\n".
std::string numbered(int count, std::initializer_list<int> changed = {}) {
    std::string text;
    for (int line = 1; line <= count; ++line) {
        text += std::to_string(line);
        for (const int number : changed) {
            text += number == line ? "'" : "";
        }
        text += '\n';
    }
    return text;
}

TEST(UnifiedDiff, EqualTextsGiveNothing) {
    EXPECT_EQ(unified_diff("", "", "a.lst"), "");
    EXPECT_EQ(unified_diff(numbered(5), numbered(5), "a.lst"), "");
}

// The hunks as diff -u writes them: three lines of context, two changes with at most six lines
// between them in one hunk, a range of one line without its length.
TEST(UnifiedDiff, HunksAsDiffWritesThem) {
    EXPECT_EQ(unified_diff("1\n", "1'\n", "a.lst"), "--- a.lst\n+++ a.lst\n@@ -1 +1 @@\n-1\n+1'\n");
    EXPECT_EQ(unified_diff(numbered(20, {2, 9}), numbered(20, {2, 9, 3, 4}), "a.lst"),
              "--- a.lst\n+++ a.lst\n@@ -1,7 +1,7 @@\n 1\n 2'\n-3\n-4\n+3'\n+4'\n 5\n 6\n 7\n");
    EXPECT_EQ(unified_diff(numbered(20), numbered(20, {5, 12}), "x"),
              "--- x\n+++ x\n@@ -2,14 +2,14 @@\n 2\n 3\n 4\n-5\n+5'\n 6\n 7\n 8\n 9\n 10\n 11\n"
              "-12\n+12'\n 13\n 14\n 15\n");
    EXPECT_EQ(unified_diff(numbered(20), numbered(20, {5, 13}), "x"),
              "--- x\n+++ x\n@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+5'\n 6\n 7\n 8\n"
              "@@ -10,7 +10,7 @@\n 10\n 11\n 12\n-13\n+13'\n 14\n 15\n 16\n");
}

// Every byte of a line is kept as it is, a CR before the LF too; a last line without a LF is
// marked so.
TEST(UnifiedDiff, KeepsEveryByteAndMarksAMissingLastLineFeed) {
    EXPECT_EQ(unified_diff("a\r\nb", "a\r\nc", "<stdin>"),
              "--- <stdin>\n+++ <stdin>\n@@ -1,2 +1,2 @@\n a\r\n-b\n\\ No newline at end of file\n"
              "+c\n\\ No newline at end of file\n");
    EXPECT_EQ(unified_diff(std::string("\0\x1a\n", 3), std::string("\0\x1b\n", 3), "n"),
              std::string("--- n\n+++ n\n@@ -1 +1 @@\n-\0\x1a\n+\0\x1b\n", 32));
}

// Line n of one text stands for line n of the other; the lines past the shorter one's end are
// removed or added, as diff -u shows them.
TEST(UnifiedDiff, TextsOfDifferentLengths) {
    EXPECT_EQ(unified_diff(numbered(5), numbered(2), "x"),
              "--- x\n+++ x\n@@ -1,5 +1,2 @@\n 1\n 2\n-3\n-4\n-5\n");
    EXPECT_EQ(unified_diff(numbered(2), numbered(4, {1}), "x"),
              "--- x\n+++ x\n@@ -1,2 +1,4 @@\n-1\n+1'\n 2\n+3\n+4\n");
    EXPECT_EQ(unified_diff("", "1\n", "x"), "--- x\n+++ x\n@@ -0,0 +1 @@\n+1\n");
    EXPECT_EQ(unified_diff("1\n", "", "x"), "--- x\n+++ x\n@@ -1 +0,0 @@\n-1\n");
    EXPECT_EQ(unified_diff("a\n", "a\nb", "x"),
              "--- x\n+++ x\n@@ -1 +1,2 @@\n a\n+b\n\\ No newline at end of file\n");
}

}  // namespace
}  // namespace quorbel
