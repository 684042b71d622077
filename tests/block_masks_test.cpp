// Each kernel's masks against the classes of the listing's bytes, taken one byte at a time.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "kernels/kernel.h"
#include "kernels/portable_masks.h"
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

LetterMasks defined_letter_masks(const char* block) {
    LetterMasks masks{};
    for (std::size_t i = 0; i < block_size; ++i) {
        const char byte = block[i];
        const std::uint64_t bit = std::uint64_t{1} << i;
        masks.hex_letters |= (byte >= 'a' && byte <= 'f') || (byte >= 'A' && byte <= 'F') ? bit : 0;
        masks.exes |= byte == 'x' || byte == 'X' ? bit : 0;
    }
    return masks;
}

DecimalValues defined_decimal_values(const char* block) {
    DecimalValues values{};
    for (std::size_t i = 0; i < block_size; ++i) {
        unsigned value = 0;
        unsigned weight = 1;
        for (std::size_t k = i; k + 3 > i && k < block_size && block[k] >= '0' && block[k] <= '9';
             --k) {
            value += weight * static_cast<unsigned>(block[k] - '0');
            weight *= 10;
        }
        values.low[i] = static_cast<std::uint8_t>(value);
        values.above_255 |= value > 255 ? std::uint64_t{1} << i : 0;
    }
    return values;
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
        EXPECT_EQ(GetParam()->letter_masks(text), defined_letter_masks(text)) << what;
        EXPECT_TRUE(GetParam()->decimal_values(text) == defined_decimal_values(text)) << what;
        EXPECT_EQ(GetParam()->framing_masks(block), defined_framing_masks(block)) << what;
    }

    // The defined masks of 20000 blocks, each filled byte by byte from `next_byte`.
    template <typename NextByte>
    void expect_defined_masks_of_blocks(NextByte next_byte) {
        unsigned char block[block_size];
        for (int trial = 0; trial < 20000; ++trial) {
            for (unsigned char& byte : block) {
                byte = next_byte();
            }
            expect_defined_masks(block, "");
            if (HasFailure()) {
                FAIL() << "trial " << trial;
            }
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Kernels, BlockMasks, testing::every_kernel(), testing::kernel_name);

// Each of the 256 bytes in each of the 64 places, among neighbours of every class.
TEST_P(BlockMasks, EveryByteInEveryPlace) {
    static constexpr char neighbours[] =
        "0,9 \t\r\n\x0b\x0c/:\x1a+\x80"
        "aFgxX@`";
    unsigned char block[block_size];
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (std::size_t place = 0; place < block_size; ++place) {
            for (std::size_t i = 0; i < block_size; ++i) {
                block[i] = static_cast<unsigned char>(neighbours[i % (sizeof neighbours - 1)]);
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
    expect_defined_masks_of_blocks([&] { return static_cast<unsigned char>(byte_of(random)); });
}

// Blocks of digit runs of every length, between the separators and the other bytes that end
// them, so that every value from 0 to 999 and every run across the parts of a kernel shows.
TEST_P(BlockMasks, DigitRuns) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> share_of(0, 9);
    std::uniform_int_distribution<int> digit_of(0, 9);
    std::uniform_int_distribution<std::size_t> other_of(0, 6);
    expect_defined_masks_of_blocks([&] {
        return share_of(random) < 8 ? static_cast<unsigned char>('0' + digit_of(random))
                                    : static_cast<unsigned char>(",  \t/:a"[other_of(random)]);
    });
}

// The portable value reader's masks stop at the word of the first NUL: up to there they are the
// block's masks, after it empty. A NUL in each place, or none, in random blocks.
TEST(PortableMasks, ValueMasksToNulAreTheMasksUpToTheFirstNul) {
    std::mt19937 random(11);
    std::uniform_int_distribution<unsigned> byte_of(1, 255);
    char block[block_size];
    for (int trial = 0; trial < 2000; ++trial) {
        for (std::size_t nul = 0; nul <= block_size; ++nul) {
            for (char& byte : block) {
                byte = static_cast<char>(byte_of(random));
            }
            if (nul < block_size) {
                block[nul] = '\0';
            }
            // The bits of the words up to the one that holds the NUL.
            const std::size_t words = nul < block_size ? nul / 8 + 1 : block_size / 8;
            const std::uint64_t kept =
                words == block_size / 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * words)) - 1;
            const ValueMasks all = defined_value_masks(block);
            const ValueMasks expected = {all.digits & kept,     all.zeros & kept,
                                         all.commas & kept,     all.spaces & kept,
                                         all.whitespace & kept, all.nuls & kept};
            ASSERT_EQ(portable::value_masks_to_nul(block), expected)
                << "trial " << trial << ", NUL at " << nul;
        }
    }
}

}  // namespace
}  // namespace quorbel
