// match_keyword_word matches the keyword exactly as match_data_keyword does: the same position
// after it, or nullptr. The four bytes after the spaces are compared as one word, which needs them
// to be readable, up to three bytes past the line's NUL.
#pragma once

#include <cstdint>

#include "kernels/byte_order.h"
#include "listing/whitespace.h"

namespace quorbel {

inline const char* match_keyword_word(const char* position) {
    const char* const p = skip_spaces(position);
    // Setting bit 5 of each byte maps each letter of the keyword in either case onto the small
    // one, as is_letter does, and no other byte onto it; a NUL matches nothing.
    constexpr std::uint32_t data = 'd' | 'a' << 8 | 't' << 16 | std::uint32_t{'a'} << 24;
    return (little_endian<std::uint32_t>(p) | 0x20202020U) == data ? p + 4 : nullptr;
}

}  // namespace quorbel
