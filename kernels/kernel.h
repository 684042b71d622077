// A kernel is one way of doing what is fast: finding the framing bytes of standard input in a
// block, and reading a line's value list. Every kernel gives exactly the results of the portable
// one, which is the definition and runs on any processor; chosen_kernel is the one the program
// uses, and available_kernels every one this build has and this processor can run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kernels/block_masks.h"
#include "kernels/instruction_sets.h"

namespace quorbel {

// The bytes that must be readable after a value list's NUL, whatever they hold: the value
// reader looks at 64 bytes at a time from any position up to the NUL.
inline constexpr std::size_t value_list_read_ahead = block_size;

struct Kernel {
    const char* name;

    // The framing bytes of the 64 bytes from `block` on.
    FramingMasks (*framing_masks)(const unsigned char* block);

    // framing_masks(chunk + 64 b).stops in stops[b], for each b below `blocks`.
    void (*chunk_stops)(const unsigned char* chunk, std::size_t blocks, std::uint64_t* stops);

    // The values that next_data_byte yields from `position` on, called again at each position it
    // returns: at most `capacity` of them, stored in `bytes`, and their count. When the list
    // ends first, `position` becomes nullptr; otherwise it is left where the next value may
    // start. A text of n bytes holds at most n values. Needs value_list_read_ahead readable bytes
    // after the NUL.
    std::size_t (*read_data_bytes)(std::uint8_t* bytes, std::size_t capacity,
                                   const char*& position);

    // The masks that read_data_bytes works from, for the 64 bytes from `block` on.
    ValueMasks (*value_masks)(const char* block);
    LetterMasks (*letter_masks)(const char* block);
    DecimalValues (*decimal_values)(const char* block);
};

extern const Kernel portable_kernel;
#if QUORBEL_SSE2_KERNEL
extern const Kernel sse2_kernel;
#endif
#if QUORBEL_NEON_KERNEL
extern const Kernel neon_kernel;
#endif

const Kernel& chosen_kernel();

std::span<const Kernel* const> available_kernels();

}  // namespace quorbel
