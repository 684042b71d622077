#include "checker/unified_diff.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace quorbel {
namespace {

constexpr std::size_t context = 3;

// The lines of `text`, each with its line feed; a last one without a line feed if there is one.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

void add_line(std::string& diff, char mark, std::string_view line) {
    diff += mark;
    diff += line;
    if (line.empty() || line.back() != '\n') {
        diff += "\n\\ No newline at end of file\n";
    }
}

// The start and length of a range of lines, as a hunk's header gives them: from 1, the length
// left out when it is 1, and an empty range named by the line before it.
std::string range(std::size_t start, std::size_t length) {
    if (length == 0) {
        return std::to_string(start) + ",0";
    }
    std::string text = std::to_string(start + 1);
    return length == 1 ? text : text + ',' + std::to_string(length);
}

}  // namespace

std::string unified_diff(std::string_view before, std::string_view after, std::string_view name) {
    const std::vector<std::string_view> old_lines = lines_of(before);
    const std::vector<std::string_view> new_lines = lines_of(after);
    const std::size_t count = std::max(old_lines.size(), new_lines.size());
    // Line i of one text and line i of the other are the same line, unchanged, when both have it.
    const auto unchanged = [&](std::size_t i) {
        return i < old_lines.size() && i < new_lines.size() && old_lines[i] == new_lines[i];
    };
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < count; ++i) {
        if (!unchanged(i)) {
            changed.push_back(i);
        }
    }
    if (changed.empty()) {
        return "";
    }
    std::string diff = "--- " + std::string(name) + "\n+++ " + std::string(name) + '\n';
    for (std::size_t first = 0; first < changed.size();) {
        // A hunk takes in every change whose context meets the one before.
        std::size_t last = first;
        while (last + 1 < changed.size() && changed[last + 1] - changed[last] <= 2 * context + 1) {
            ++last;
        }
        const std::size_t start = changed[first] > context ? changed[first] - context : 0;
        const std::size_t end = std::min(count, changed[last] + context + 1);
        const auto lines_in = [&](const std::vector<std::string_view>& lines) {
            return std::min(end, lines.size()) - std::min(start, lines.size());
        };
        diff += "@@ -" + range(start, lines_in(old_lines)) + " +" +
                range(start, lines_in(new_lines)) + " @@\n";
        for (std::size_t i = start; i < end;) {
            if (unchanged(i)) {
                add_line(diff, ' ', old_lines[i++]);
                continue;
            }
            std::size_t run_end = i;
            while (run_end < end && !unchanged(run_end)) {
                ++run_end;
            }
            for (std::size_t j = i; j < std::min(run_end, old_lines.size()); ++j) {
                add_line(diff, '-', old_lines[j]);
            }
            for (std::size_t j = i; j < std::min(run_end, new_lines.size()); ++j) {
                add_line(diff, '+', new_lines[j]);
            }
            i = run_end;
        }
        first = last + 1;
    }
    return diff;
}

}  // namespace quorbel
