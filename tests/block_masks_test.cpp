// Each kernel's masks against the classes of the listing's bytes, taken one byte at a time.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "kernels/kernel.h"
#include "listing/whitespace.h"
#include "tests/kernel_parameters.h"

namespace quorbel {
namespace {

ValueMasks defined_value_masks(const char* block) {
    ValueMasks masks{};
    for (std::size_t i = 0; i < block_size; ++i) {
        const char byte = block[i];
        const std::uint64_t bit = std::uint64_t{1} << i;
        masks.digits |= byte >= '0' && byte <= '9' ? bit : 0;
        masks.zeros |= byte == '0' ? bit : 0;
        masks.commas |= byte == ',' ? bit : 0;
        masks.spaces |= byte == ' ' ? bit : 0;
        masks.whitespace |= is_whitespace(byte) ? bit : 0;
        masks.nuls |= byte == '\0' ? bit : 0;
    }
    return masks;
}

FramingMasks defined_framing_masks(const unsigned char* block) {
    FramingMasks masks{};
    for (std::size_t i = 0; i < block_size; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        masks.stops |= block[i] == '\n' || block[i] == '\r' || block[i] == 0x1A ? bit : 0;
    }
    return masks;
}

class BlockMasks : public ::testing::TestWithParam<const Kernel*> {
  protected:
    void expect_defined_masks(const unsigned char (&block)[block_size], const char* what) {
        const char* const text = reinterpret_cast<const char*>(block);
        EXPECT_EQ(GetParam()->value_masks(text), defined_value_masks(text)) << what;
        EXPECT_EQ(GetParam()->framing_masks(block), defined_framing_masks(block)) << what;
    }
};

INSTANTIATE_TEST_SUITE_P(Kernels, BlockMasks, testing::every_kernel(), testing::kernel_name);

// Each of the 256 bytes in each of the 64 places, among neighbours of every class.
TEST_P(BlockMasks, EveryByteInEveryPlace) {
    unsigned char block[block_size];
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (std::size_t place = 0; place < block_size; ++place) {
            for (std::size_t i = 0; i < block_size; ++i) {
                block[i] = static_cast<unsigned char>("0,9 \t\r\n\x0b\x0c/:\x1a+\x80"[i % 14]);
            }
            block[place] = static_cast<unsigned char>(byte);
            expect_defined_masks(block, "");
            if (HasFailure()) {
                FAIL() << "byte " << byte << " at " << place;
            }
        }
    }
}

TEST_P(BlockMasks, RandomBlocks) {
    std::mt19937 random(5);
    std::uniform_int_distribution<unsigned> byte_of(0, 255);
    unsigned char block[block_size];
    for (int trial = 0; trial < 20000; ++trial) {
        for (unsigned char& byte : block) {
            byte = static_cast<unsigned char>(byte_of(random));
        }
        expect_defined_masks(block, "");
        if (HasFailure()) {
            FAIL() << "trial " << trial;
        }
    }
}

}  // namespace
}  // namespace quorbel
