// unified_diff shows how `after` differs from `before` as a unified diff, the form that patch
// applies and review tools show: both named `name`, three lines of context, and a note after a
// last line that has no line feed. Line n of one text stands for line n of the other, as a repair
// leaves them, and the lines past the shorter one's end are removed or added; equal texts give "".
#pragma once

#include <string>
#include <string_view>

namespace quorbel {

std::string unified_diff(std::string_view before, std::string_view after, std::string_view name);

}  // namespace quorbel
