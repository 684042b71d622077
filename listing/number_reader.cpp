#include "listing/number_reader.h"

#include <cstddef>

#include "listing/digit_values.h"
#include "listing/number_syntax.h"

namespace quorbel {
namespace {

// The most significant digits that a value below 2^32 can have: 10 decimal ones, 11 octal ones
// and 8 hexadecimal ones. Every number with more is at least 2^32; every number with no more is
// below 10^10, which 64 bits hold.
constexpr std::ptrdiff_t significant_digit_limit(std::uint32_t base) {
    return base == 8 ? 11 : base == 10 ? 10 : 8;
}

}  // namespace

std::uint32_t parse_unsigned(const char* position, const char*& end) {
    const NumberPrefix prefix = read_number_prefix(position);
    const bool negative = prefix.negative;
    const std::uint32_t base = prefix.base;
    const char* const digits_start = prefix.digits;
    const char* p = digits_start;
    while (*p == '0') {
        ++p;
    }
    const char* const significant_start = p;

    std::uint64_t value = 0;
    for (std::uint32_t digit; (digit = digit_value(*p)) < base; ++p) {
        value = value * base + digit;
    }

    if (p == digits_start) {
        end = position;
        return 0;
    }

    // Past the limit `value` may have wrapped, but the number is too large anyway.
    if (p - significant_start > significant_digit_limit(base) || value > UINT32_MAX) {
        end = position;
        return UINT32_MAX;
    }

    end = p;
    const auto value32 = static_cast<std::uint32_t>(value);
    return negative ? 0U - value32 : value32;
}

}  // namespace quorbel
