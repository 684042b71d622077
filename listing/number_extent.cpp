/*
 * Delimits a number by scanning its digits, with no value computed that could overflow.
 */
#include "listing/number_extent.h"

#include "listing/digit_values.h"
#include "listing/number_syntax.h"

namespace quorbel {

NumberExtent number_extent(const char* position) {
    const NumberPrefix prefix = read_number_prefix(position);
    const char* end = prefix.digits;
    while (digit_value(*end) < prefix.base) {
        ++end;
    }
    // True for "-" or "0x" alone; "0" passes with one octal digit.
    if (end == prefix.digits) {
        return {nullptr, nullptr, nullptr, 0};
    }
    return {prefix.start, prefix.digits, end, prefix.base};
}

}  // namespace quorbel
