// repair_listing gives a listing back with each finding of the check repaired where the repair
// has one clear meaning, and every other byte as it was, the listing framed as quorbel frames a
// file. A repaired listing has nothing more to repair.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorbel {

struct RepairedListing {
    std::string text;
    std::uint64_t repairs = 0;  // findings repaired
};

// A repair replaces the text of one finding, in a line that quorbel reads whole (never in a part
// of a line longer than 499 bytes, and never so as to make one longer), and leaves the line's
// number and its values before the finding as they are. The repairs, made until none is left:
//
// - A value written with another dialect's prefix, &H55 or $55, becomes 0x55, and &O17 becomes
//   15, its value, when it is 0 to 255: written as 017 it would look like a zero-padded decimal.
// - A tab, vertical tab or form feed before a comma becomes a space, when a value follows the
//   comma; so does one between the line number and the keyword.
// - A second statement's `: DATA`, when a value follows it, becomes a space, which joins its
//   values to the list before it: read one after the other, the two lists give those bytes.
// - Then a value with a leading 0 becomes the decimal it was written as, when that is 0 to 255:
//   where an 8 or a 9 makes quorbel read it as two numbers (092 as 0 and 92), and also where
//   quorbel reads it as one octal number (057 as 47), when the listing shows anywhere that it
//   pads decimals with leading zeros: by a value of the first kind, or by a line whose values
//   are all written with three digits, some with a leading 0 and some without (024,036,126).
RepairedListing repair_listing(std::string_view listing);

}  // namespace quorbel
