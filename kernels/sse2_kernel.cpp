// The SSE2 kernel, for x86-64, where SSE2 is always present.

#include "kernels/kernel.h"

#if QUORBEL_SSE2_KERNEL

#include "kernels/chunk_stops.h"
#include "kernels/sse2_masks.h"
#include "kernels/value_list_reader.h"

namespace quorbel {

const Kernel sse2_kernel = {
    "sse2",
    &sse2::framing_masks,
    &find_chunk_stops<sse2::framing_masks>,
    &read_value_list<sse2::value_masks, sse2::letter_masks, sse2::decimal_values, true>,
    &sse2::value_masks,
    &sse2::letter_masks,
    &sse2::decimal_values,
};

}  // namespace quorbel

#endif
