// find_chunk_stops gives the line reader the stops of a whole chunk, block by block, written
// once over any kernel's framing masks. Included only by the kernel files, each of which
// instantiates it with its own `framing_masks`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kernels/block_masks.h"

namespace quorbel {

template <FramingMasks (*framing_masks)(const unsigned char*)>
void find_chunk_stops(const unsigned char* chunk, std::size_t blocks, std::uint64_t* stops) {
    for (std::size_t block = 0; block < blocks; ++block) {
        stops[block] = framing_masks(chunk + block * block_size).stops;
    }
}

}  // namespace quorbel
