// The NEON kernel, for aarch64, where NEON is always present.

#include "kernels/kernel.h"

#if QUORBEL_NEON_KERNEL

#include "kernels/chunk_stops.h"
#include "kernels/neon_masks.h"
#include "kernels/value_list_reader.h"

namespace quorbel {

const Kernel neon_kernel = {
    "neon",
    &neon::framing_masks,
    &find_chunk_stops<neon::framing_masks>,
    &read_value_list<neon::value_masks, neon::letter_masks, neon::decimal_values, true>,
    &neon::value_masks,
    &neon::letter_masks,
    &neon::decimal_values,
};

}  // namespace quorbel

#endif
