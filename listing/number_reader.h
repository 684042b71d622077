// parse_unsigned reads one number of the listing from a NUL-terminated text and returns its
// unsigned 32-bit value; `end` is set just past its last digit. No number gives 0 and overflow
// gives 4294967295, and both set `end` to `position` itself. No heap, no exceptions, no state.
//
// The syntax: optional whitespace, then at most one sign (+ or -) with nothing after it but the
// number, then decimal digits, or octal ones after a leading 0, or hexadecimal ones (either case)
// after 0x or 0X. A minus sign negates the value modulo 2^32; it is not applied on overflow.
#pragma once

#include <cstdint>

namespace quorbel {

std::uint32_t parse_unsigned(const char* position, const char*& end);

}  // namespace quorbel
