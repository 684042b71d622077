// A listing read whole into memory, as a repair reads it before it writes anything.
#pragma once

#include <string>

#include "platform/system.h"

namespace quorbel {

// Appends all that is left of `file` to `bytes`; the failure that ended the reading, if one did,
// after which `bytes` holds what was read before it.
platform::SystemError read_whole(platform::File file, std::string& bytes);

}  // namespace quorbel
