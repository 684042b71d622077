// value_list_stop tells, for a position in a NUL-terminated line, whether next_data_byte yields a
// value there and, when it does not, why: only whitespace is left, no number stands there, or the
// number is above 255 or too large for 32 bits. No heap, no exceptions, no state.
#pragma once

namespace quorbel {

enum class StopReason {
    none,         // next_data_byte yields a value: the list goes on
    end_of_text,  // only whitespace is left before the NUL
    no_number,    // the text there is no number
    above_255,    // a number above 255, also one that a minus sign wrapped
    overflow,     // a number too large for 32 bits
};

struct ListStop {
    StopReason reason;
    const char* text;  // where the number or the other text starts, after whitespace
};

ListStop value_list_stop(const char* position);

}  // namespace quorbel
