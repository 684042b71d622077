// Each instruction set's primitives against the portable ones, which define them, the portable
// ones against the arithmetic of single bytes, and each kernel's classes, entries and values
// against the rules of the listing, taken one byte at a time.

#define QUORBEL_KERNEL_NAMESPACE tested
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kernels/entry_value.h"
#include "kernels/kernel.h"
#include "kernels/portable_instructions.h"
#include "listing/whitespace.h"
#include "testing/common_entry.h"
#include "tests/instruction_results.h"
#include "tests/kernel_parameters.h"
#include "tests/primitive_results.h"
#include "tests/targeted_results.h"
#include "tests/trial_rounds.h"
#if QUORBEL_SSE2_KERNEL
#include "kernels/sse2_instructions.h"
#endif
#if QUORBEL_NEON_KERNEL
#include "kernels/neon_instructions.h"
#endif
#if QUORBEL_WASM_SIMD128_KERNEL
#include "kernels/wasm_simd128_instructions.h"
#endif

namespace quorbel {
namespace {

using Vector = std::array<std::uint8_t, 16>;

// The results of an instruction set's primitives as plain bytes and bits.
template <typename Isa>
struct Results {
    static typename Isa::Bytes bytes(const Vector& vector) { return Isa::load(vector.data()); }

    static Vector vector(typename Isa::Bytes bytes) {
        Vector vector{};
        Isa::store(vector.data(), bytes);
        return vector;
    }

    // The mask's bits, as the bits of a block whose four parts are the mask.
    static std::uint64_t bits(typename Isa::Mask mask) {
        // A mask with only byte 2 set comes out as 0x0004000400040004. Asking for all four parts
        // also shows a part whose bits land in the wrong place of the block.
        std::uint64_t bits = 0;
        for (unsigned part = 0; part < 4; ++part) {
            bits |= Isa::part_bits(mask, part);
        }
        return bits;
    }
};

// Random vectors, and vectors that hold every byte value at every place.
std::vector<Vector> test_vectors() {
    std::vector<Vector> vectors;
    for (unsigned shift = 0; shift < 256; ++shift) {
        Vector vector{};
        for (unsigned i = 0; i < 16; ++i) {
            // The sum is cut to a byte, so each place runs through all 256 values as shift does:
            // with shift 250, place 5 holds 250 + 80 + 1 = 331, which is 75. The term i / 4 varies
            // the low four bits within a vector.
            vector[i] = static_cast<std::uint8_t>(shift + 16 * i + i / 4);
        }
        vectors.push_back(vector);
    }
    std::mt19937 random(3);
    std::uniform_int_distribution<unsigned> byte_of(0, 255);
    for (int n = 0; n < 2000; ++n) {
        Vector vector{};
        for (std::uint8_t& byte : vector) {
            byte = static_cast<std::uint8_t>(byte_of(random));
        }
        vectors.push_back(vector);
    }
    return vectors;
}

// A mask repeated four times, as Results::bits gives it, from its 16 bits.
std::uint64_t four_times(std::uint64_t bits16) {
    // The copies stay apart only while bits16 is below 0x10000; a higher bit would run into the
    // next copy.
    return bits16 * 0x0001000100010001U;
}

template <typename Predicate>
std::uint64_t bits_where(const Vector& vector, Predicate predicate) {
    std::uint64_t bits = 0;
    for (unsigned i = 0; i < 16; ++i) {
        bits |= predicate(vector[i]) ? std::uint64_t{1} << i : 0;
    }
    return four_times(bits);
}

// The operation gets the byte and its place, and its result is cut to eight bits, so expected
// values wrap as a byte does: 3 - 5 gives 254, and 10 * 26 = 260 gives 4.
template <typename Operation>
Vector each_byte(const Vector& vector, Operation operation) {
    Vector result{};
    for (unsigned i = 0; i < 16; ++i) {
        result[i] = static_cast<std::uint8_t>(operation(vector[i], i));
    }
    return result;
}

// The portable primitives against the arithmetic of single bytes.
TEST(PortableInstructions, DoWhatEachByteAloneGives) {
    using I = PortableInstructions;
    using R = Results<I>;
    const std::vector<Vector> vectors = test_vectors();
    for (std::size_t n = 0; n < vectors.size(); ++n) {
        const Vector& v = vectors[n];
        const Vector& w = vectors[(n * 7 + 1) % vectors.size()];
        const auto b = R::bytes(v);
        for (unsigned c = 0; c < 0x80; ++c) {
            ASSERT_EQ(R::bits(I::equal(b, static_cast<std::uint8_t>(c))),
                      bits_where(v, [c](unsigned x) { return x == c; }));
            if (c < 0x7F) {
                ASSERT_EQ(R::bits(I::greater(b, static_cast<std::uint8_t>(c))),
                          bits_where(v, [c](unsigned x) { return x > c && x < 0x80; }));
            }
            const auto high = static_cast<unsigned>((std::size_t{c} * 37 + n) % 0x80);
            if (c <= high) {
                ASSERT_EQ(R::bits(I::between(b, static_cast<std::uint8_t>(c),
                                             static_cast<std::uint8_t>(high))),
                          bits_where(v, [c, high](unsigned x) { return x >= c && x <= high; }));
            }
            ASSERT_EQ(R::vector(I::minus(b, static_cast<std::uint8_t>(c))),
                      each_byte(v, [c](unsigned x, unsigned) { return x - c; }));
        }
        const auto digits_mask = I::between(b, '0', '9');
        ASSERT_EQ(R::vector(I::plus(b, R::bytes(w))),
                  each_byte(v, [&w](unsigned x, unsigned i) { return x + w[i]; }));
        ASSERT_EQ(R::vector(I::times_10(b)),
                  each_byte(v, [](unsigned x, unsigned) { return 10 * x; }));
        const Vector small = each_byte(v, [](unsigned x, unsigned) { return x % 26; });
        ASSERT_EQ(R::vector(I::times_10_of_digits(R::bytes(small))),
                  each_byte(small, [](unsigned x, unsigned) { return 10 * x; }));
        ASSERT_EQ(R::vector(I::kept(b, digits_mask)),
                  each_byte(v, [](unsigned x, unsigned) { return x >= '0' && x <= '9' ? x : 0; }));
        ASSERT_EQ(
            R::vector(I::shifted_in<1>(b, R::bytes(w))),
            each_byte(v, [&v, &w](unsigned, unsigned i) { return i >= 1 ? v[i - 1] : w[15]; }));
        ASSERT_EQ(
            R::vector(I::shifted_in<3>(b, R::bytes(w))),
            each_byte(v, [&v, &w](unsigned, unsigned i) { return i >= 3 ? v[i - 3] : w[13 + i]; }));
        ASSERT_EQ(R::vector(I::zero()), Vector{});
    }
}

// Every instruction set against the portable one, primitive by primitive.
template <typename Isa>
class Primitives : public ::testing::Test {};

using InstructionSets = ::testing::Types<
#if QUORBEL_SSE2_KERNEL
    Sse2Instructions,
#endif
#if QUORBEL_NEON_KERNEL
    NeonInstructions,
#endif
#if QUORBEL_WASM_SIMD128_KERNEL
    WasmSimd128Instructions,
#endif
    PortableInstructions>;
// With the portable set last, the list above is never empty and ends without a comma, whichever
// other sets are built. The portable set is then compared with itself, which still checks its
// parts_in_place.
TYPED_TEST_SUITE(Primitives, InstructionSets);

// A vector of 32 bytes whose first 16 are `vector`'s bytes from `from` on.
template <std::size_t size>
testing::Vector half_of(const std::array<std::uint8_t, size>& vector, std::size_t from = 0) {
    // The upper 16 bytes stay zero, so instruction sets with 16-byte registers get the same type
    // as AVX2. At least 16 bytes have to follow `from`.
    testing::Vector half{};
    std::copy_n(vector.begin() + static_cast<std::ptrdiff_t>(from), 16, half.begin());
    return half;
}

TYPED_TEST(Primitives, GiveThePortableResults) {
    const std::vector<Vector> vectors = test_vectors();
    for (std::size_t n = 0; n < vectors.size(); ++n) {
        const testing::Vector v = half_of(vectors[n]);
        const testing::Vector w = half_of(vectors[(n * 5 + 3) % vectors.size()]);
        const testing::PrimitiveResults results = tested::primitive_results<TypeParam>(v, w, w, n);
        ASSERT_EQ(results, tested::primitive_results<PortableInstructions>(v, w, w, n))
            << "vector " << n;
        ASSERT_TRUE(results.parts_in_place) << "vector " << n;
    }
}

#if QUORBEL_AVX2_KERNEL
bool processor_runs(const Kernel& kernel) {
    const auto kernels = available_kernels();
    return std::find(kernels.begin(), kernels.end(), &kernel) != kernels.end();
}
#endif

#if QUORBEL_AVX2_KERNEL
// AVX2, whose registers hold 32 bytes, against the portable primitives on each half.
TEST(Avx2Primitives, GiveThePortableResultsOnEachHalf) {
    if (!processor_runs(avx2_kernel)) {
        GTEST_SKIP() << "this processor does not run the AVX2 kernel";
    }
    const std::vector<Vector> vectors = test_vectors();
    for (std::size_t n = 0; n + 1 < vectors.size(); ++n) {
        testing::Vector v{};
        testing::Vector w{};
        testing::Vector before{};
        std::copy_n(vectors[n].begin(), 16, v.begin());
        std::copy_n(vectors[n + 1].begin(), 16, v.begin() + 16);
        std::copy_n(vectors[(n * 5 + 3) % vectors.size()].begin(), 16, w.begin());
        std::copy_n(vectors[(n * 7 + 1) % vectors.size()].begin(), 16, w.begin() + 16);
        std::copy_n(vectors[(n * 3 + 2) % vectors.size()].begin(), 16, before.begin() + 16);
        const testing::PrimitiveResults low = tested::primitive_results<PortableInstructions>(
            half_of(v), half_of(w), half_of(before, 16), n);
        const testing::PrimitiveResults high = tested::primitive_results<PortableInstructions>(
            half_of(v, 16), half_of(w, 16), half_of(v), n);
        const testing::PrimitiveResults results = testing::avx2_primitive_results(v, w, before, n);
        ASSERT_EQ(results, testing::side_by_side(low, high)) << "vector " << n;
        ASSERT_TRUE(results.parts_in_place) << "vector " << n;
    }
}
#endif

// The defined classes, entries and values of a text, byte by byte.
struct DefinedText {
    std::vector<std::uint64_t> controls, spaces, commas, digits, zeros;
    std::vector<std::uint64_t> separators, entries, starts, ends, valued_ends, look_closer,
        common_list_stops;
    std::vector<std::uint8_t> values;  // at the ends in `valued_ends`
};

DefinedText defined_text(const std::string& text) {
    const std::size_t blocks = (text.size() + block_size - 1) / block_size;
    DefinedText d;
    for (auto* mask :
         {&d.controls, &d.spaces, &d.commas, &d.digits, &d.zeros, &d.separators, &d.entries,
          &d.starts, &d.ends, &d.valued_ends, &d.look_closer, &d.common_list_stops}) {
        mask->assign(blocks, 0);
    }
    d.values.assign(text.size(), 0);
    const auto set = [](std::vector<std::uint64_t>& mask, std::size_t at) {
        mask[at / block_size] |= std::uint64_t{1} << (at % block_size);
    };
    // Every control byte separates entries here, whitespace or not: a reader reads a list that
    // holds another one without the masks.
    const auto separator = [](char byte) {
        return is_whitespace(byte) || byte == ',' || static_cast<unsigned char>(byte) < 0x20;
    };
    const auto entry = [&](std::size_t at) { return at < text.size() && !separator(text[at]); };
    // The kernels read the four bytes from an entry's start.
    const std::string padded = text + std::string(4, '\0');
    std::size_t start = 0;
    std::size_t gap_first_other = text.size();
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char byte = text[at];
        const auto unsigned_byte = static_cast<unsigned char>(byte);
        if (unsigned_byte < 0x20) {
            set(d.controls, at);
        }
        if (byte == ' ') {
            set(d.spaces, at);
        }
        if (byte == ',') {
            set(d.commas, at);
        }
        if (byte >= '0' && byte <= '9') {
            set(d.digits, at);
        }
        if (byte == '0') {
            set(d.zeros, at);
        }
        if (separator(byte)) {
            set(d.separators, at);
            // The first byte of a gap that is not a space may be the one comma after an entry;
            // any other comma in the gap ends the list.
            if (at == 0 || !separator(text[at - 1])) {
                gap_first_other = text.size();
            }
            if (byte != ' ' && gap_first_other == text.size()) {
                gap_first_other = at;
            } else if (byte == ',') {
                set(d.look_closer, at);
            }
        }
        if (entry(at)) {
            set(d.entries, at);
            if (at == 0 || !entry(at - 1)) {
                set(d.starts, at);
                start = at;
            }
            if (!entry(at + 1)) {
                set(d.ends, at);
                const std::uint32_t value =
                    testing::common_entry_value(padded.c_str() + start, at + 1 - start);
                if (value <= 0xFF) {
                    set(d.valued_ends, at);
                    d.values[at] = static_cast<std::uint8_t>(value);
                } else {
                    set(d.look_closer, at);
                }
            }
        }
    }
    for (std::size_t block = 0; block < blocks; ++block) {
        d.common_list_stops[block] = d.look_closer[block] | d.controls[block];
    }
    return d;
}

// `text` classified by `kernel` as chunks of `piece` bytes arrive.
std::unique_ptr<ClassifiedText> classified(const Kernel& kernel, const std::string& text,
                                           std::size_t piece) {
    // The whole text is in place before the first call, so classifying in pieces changes only the
    // ranges that the kernel is given. The text has to fit in `bytes`.
    auto classified = std::make_unique<ClassifiedText>();
    std::copy(text.begin(), text.end(), classified->bytes);
    // With 128 bytes and a piece of 50 the ranges are 0 to 50, 50 to 100 and 100 to 128, so a
    // later call has to complete a block that an earlier one left unfinished. A piece of 0 would
    // not advance; it occurs only with an empty text, for which the loop does not run.
    for (std::size_t from = 0; from < text.size(); from += piece) {
        kernel.classify(*classified, from, std::min(text.size(), from + piece));
    }
    return classified;
}

class ByteClasses : public ::testing::TestWithParam<const Kernel*> {
  protected:
    // The kernel's classes of `text`, classified at once and in pieces, and the defined ones.
    void expect_defined_classes(const std::string& text, std::size_t piece = 512) {
        const DefinedText d = defined_text(text);
        for (const std::size_t each : {text.size(), piece}) {
            const auto classified_text = classified(*GetParam(), text, each);
            for (std::size_t block = 0; block < d.controls.size(); ++block) {
                const BlockClasses& c = classified_text->classes[block];
                // The bits of the text's bytes: what the bytes after them hold does not matter.
                const std::size_t bytes = std::min(block_size, text.size() - block * block_size);
                const std::uint64_t in = bytes < 64 ? (std::uint64_t{1} << bytes) - 1 : ~0ULL;
                EXPECT_EQ(c.controls & in, d.controls[block]) << "block " << block;
                EXPECT_EQ(c.spaces & in, d.spaces[block]) << "block " << block;
                EXPECT_EQ(c.commas & in, d.commas[block]) << "block " << block;
                EXPECT_EQ(c.digits & in, d.digits[block]) << "block " << block;
                EXPECT_EQ(c.zeros & in, d.zeros[block]) << "block " << block;
                EXPECT_EQ(c.separators & in, d.separators[block]) << "block " << block;
                EXPECT_EQ(c.entries & in, d.entries[block]) << "block " << block;
                EXPECT_EQ(c.starts & in, d.starts[block]) << "block " << block;
                EXPECT_EQ(c.ends & in, d.ends[block]) << "block " << block;
                EXPECT_EQ(c.valued_ends & in, d.valued_ends[block]) << "block " << block;
                EXPECT_EQ(c.look_closer & in, d.look_closer[block]) << "block " << block;
                EXPECT_EQ(c.common_list_stops & in, d.common_list_stops[block])
                    << "block " << block;
                for (std::uint64_t valued_ends = c.valued_ends & d.valued_ends[block];
                     valued_ends != 0; valued_ends &= valued_ends - 1) {
                    const std::size_t at =
                        block * block_size + static_cast<std::size_t>(__builtin_ctzll(valued_ends));
                    EXPECT_EQ(classified_text->values[at], d.values[at]) << "byte " << at;
                }
            }
        }
    }

    // The defined classes of random texts of `blocks` blocks, each filled byte by byte from
    // `next_byte`.
    template <typename NextByte>
    void expect_defined_classes_of_texts(std::size_t blocks, NextByte next_byte) {
        std::mt19937 random(9);
        std::uniform_int_distribution<std::size_t> piece_of(1, 80);
        for (int trial = 0; trial < testing::rounds(20000); ++trial) {
            std::string text(blocks * block_size - static_cast<std::size_t>(trial % 7), ' ');
            for (char& byte : text) {
                byte = static_cast<char>(next_byte());
            }
            expect_defined_classes(text, piece_of(random));
            if (HasFailure()) {
                FAIL() << "trial " << trial;
            }
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Kernels, ByteClasses, testing::every_kernel(), testing::kernel_name);

// Each of the 256 bytes in each of the 64 places, among neighbours of every class.
TEST_P(ByteClasses, EveryByteInEveryPlace) {
    // The literal is split after \x80 because a hexadecimal escape takes in every hexadecimal
    // digit that follows, and the a and F would become part of it.
    static constexpr char neighbours[] =
        "0,9 \t\r\n\x0b\x0c/:\x1a+\x80"
        "aFgxX@`";
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (std::size_t place = 0; place < block_size; ++place) {
            std::string text(block_size, ' ');
            for (std::size_t i = 0; i < block_size; ++i) {
                // The 1 taken off sizeof leaves out the literal's closing NUL, so the 21
                // neighbours repeat without it.
                text[i] = neighbours[i % (sizeof neighbours - 1)];
            }
            text[place] = static_cast<char>(byte);
            // The default piece of 512 is longer than this text, so both passes classify the block
            // in one call.
            expect_defined_classes(text);
            if (HasFailure()) {
                FAIL() << "byte " << byte << " at " << place;
            }
        }
    }
}

TEST_P(ByteClasses, RandomBlocks) {
    std::mt19937 random(5);
    std::uniform_int_distribution<unsigned> byte_of(0, 255);
    // With two blocks, entries and gaps also run across the end of the first.
    expect_defined_classes_of_texts(2, [&] { return static_cast<unsigned char>(byte_of(random)); });
}

// Texts of entries of every form and length, between the separators and the other bytes that
// end them, so that every value and every entry and gap across a block's end shows.
TEST_P(ByteClasses, EntriesOfEveryForm) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> share_of(0, 9);
    std::uniform_int_distribution<std::size_t> letter_of(0, 19);
    // Three blocks give the middle one a neighbour on each side, so it both receives an unfinished
    // entry or gap and passes one on.
    expect_defined_classes_of_texts(3, [&] {
        const int share = share_of(random);
        // Six bytes in ten are digits, and the digit is a fresh draw: using `share` itself would
        // give only 0 to 5. One in ten is a comma and one a space, and the other two come from the
        // literal, whose zeros, x and X make prefixes such as 0x more frequent.
        return share < 6 ? static_cast<unsigned char>('0' + share_of(random))
               : share < 8
                   ? static_cast<unsigned char>(",  \t/:a\r\n\0xXfF0000+-8"[letter_of(random)])
                   : static_cast<unsigned char>(share == 8 ? ',' : ' ');
    });
}

// The decimal values that `classify` finds in the first three blocks of a text
// against the defined ones.
template <typename Classify>
void expect_defined_decimal_values(Classify classify) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> share_of(0, 9);
    std::uniform_int_distribution<unsigned> byte_of(0, 255);
    for (int trial = 0; trial < testing::rounds(5000); ++trial) {
        auto text = std::make_unique<ClassifiedText>();
        const std::size_t length = 3 * block_size;
        for (std::size_t i = 0; i < length; ++i) {
            text->bytes[i] = static_cast<char>(share_of(random) < 7
                                                   ? static_cast<unsigned>('0' + share_of(random))
                                                   : byte_of(random));
        }
        const std::string bytes(text->bytes, length);
        const DefinedText d = defined_text(bytes);
        classify(*text);
        // The value of the run of at most three digits that ends at each digit.
        for (std::size_t at = 0; at < length; ++at) {
            if (bytes[at] < '0' || bytes[at] > '9') {
                continue;
            }
            unsigned value = 0;
            unsigned weight = 1;
            for (std::size_t k = at; k + 3 > at && k < length && bytes[k] >= '0' && bytes[k] <= '9';
                 --k) {
                value += weight * static_cast<unsigned>(bytes[k] - '0');
                weight *= 10;
            }
            ASSERT_EQ(text->values[at], static_cast<std::uint8_t>(value))
                << "trial " << trial << ", byte " << at;
            ASSERT_EQ((text->classes[at / block_size].above_255 >> (at % block_size)) & 1,
                      value > 255 ? 1U : 0U)
                << "trial " << trial << ", byte " << at;
        }
    }
}

// Every instruction set's decimal values against the defined ones.
template <typename Isa>
class DecimalValues : public ::testing::Test {};
TYPED_TEST_SUITE(DecimalValues, InstructionSets);

TYPED_TEST(DecimalValues, AreTheDefinedOnes) {
    expect_defined_decimal_values(tested::classify_three_blocks<TypeParam>);
}

#if QUORBEL_AVX2_KERNEL
TEST(Avx2DecimalValues, AreTheDefinedOnes) {
    if (!processor_runs(avx2_kernel)) {
        GTEST_SKIP() << "this processor does not run the AVX2 kernel";
    }
    expect_defined_decimal_values(testing::avx2_classify_three_blocks);
}
#endif

}  // namespace
}  // namespace quorbel
