// The one listing that quorbel-check never reads: the very file that its standard output writes,
// by whatever name, where findings or a repair would be read back as more of the listing, or
// where the shell has already emptied it to take the output.
#pragma once

#include <optional>
#include <string>

#include "platform/system.h"

namespace quorbel {

// Why the listing opened as `listing` is refused, when it is standard output's own file.
std::optional<std::string> standard_output_refusal(platform::File listing);

}  // namespace quorbel
