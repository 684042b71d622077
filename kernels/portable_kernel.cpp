// The portable kernel: the definition of every kernel's results, and what every processor
// without a kernel of its own runs.

#include "kernels/chunk_stops.h"
#include "kernels/kernel.h"
#include "kernels/portable_masks.h"
#include "kernels/value_list_reader.h"

namespace quorbel {

const Kernel portable_kernel = {
    "portable",
    &portable::framing_masks,
    &find_chunk_stops<portable::framing_masks>,
    &read_value_list<portable::value_masks_to_nul, portable::letter_masks, portable::decimal_values,
                     false>,
    &portable::value_masks,
    &portable::letter_masks,
    &portable::decimal_values,
};

}  // namespace quorbel
