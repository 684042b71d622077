#include "listing/number_reader.h"

#include "listing/digit_values.h"
#include "listing/number_syntax.h"

namespace quorbel {
namespace {

// The count of significant digits at which a value can first reach 2^32: 10 decimal digits
// (4294967295 fits), 11 octal ones (37777777777 fits), and for hexadecimal 9, one past
// FFFFFFFF, where the wrap test finds that every such value is too large.
constexpr std::uint32_t significant_digit_limit(std::uint32_t base) {
    return base == 8 ? 11 : base == 10 ? 10 : 9;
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

    std::uint32_t value = 0;
    std::uint32_t before_last = 0;
    std::uint32_t last_digit = 0;
    for (std::uint32_t digit; (digit = digit_value(*p)) < base; ++p) {
        before_last = value;
        last_digit = digit;
        value = value * base + digit;
    }

    if (p == digits_start) {
        end = position;
        return 0;
    }

    // Below the limit no value can reach 2^32 and above it every value does. At the limit the
    // last step alone can have wrapped, which undoing it in 32 bits reveals.
    const auto significant_digits = static_cast<std::uint32_t>(p - significant_start);
    const std::uint32_t limit = significant_digit_limit(base);
    const std::uint32_t undone = value - last_digit;
    const bool overflow =
        significant_digits > limit ||
        (significant_digits == limit && (undone > value || undone / base != before_last));
    if (overflow) {
        end = position;
        return UINT32_MAX;
    }

    end = p;
    return negative ? 0U - value : value;
}

}  // namespace quorbel
