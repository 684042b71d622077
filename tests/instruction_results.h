// What the tests take from an instruction set: primitive_results, the results of its primitives
// on a vector `v` with `other` and `before` (the vector before `v`, which shifted_in takes bytes
// from) for the tests that take two vectors, and `n` choosing the ranges; classify_three_blocks,
// the classes and decimal values of the first three blocks of a text, classified as two
// runs of blocks.
//
// Kernel code (kernels/kernel_code.h): each test file compiles it in a namespace of its own, the
// one of AVX2 for AVX2.
#pragma once

#include "kernels/byte_classes.h"
#include "kernels/kernel_code.h"
#include "tests/primitive_results.h"

namespace quorbel::QUORBEL_KERNEL_NAMESPACE {

// The results as they are found, each appended to the last.
template <typename Isa>
struct ResultsOf {
    testing::PrimitiveResults results;

    void bits(typename Isa::Mask mask) { results.bits.push_back(Isa::part_bits(mask, 0)); }

    void bytes(typename Isa::Bytes bytes) {
        testing::Vector vector{};
        Isa::store(vector.data(), bytes);
        results.bytes.push_back(vector);
    }
};

template <typename Isa>
testing::PrimitiveResults primitive_results(const testing::Vector& v, const testing::Vector& other,
                                            const testing::Vector& before, std::size_t n) {
    using I = Isa;
    ResultsOf<I> r;
    const typename I::Bytes b = I::load(v.data());
    for (unsigned c = 0; c < 0x80; ++c) {
        const auto byte = static_cast<std::uint8_t>(c);
        r.bits(I::equal(b, byte));
        if (c < 0x7F) {
            r.bits(I::greater(b, byte));
        }
        const auto high = static_cast<std::uint8_t>((std::size_t{c} * 37 + n) % 0x80);
        if (byte <= high) {
            r.bits(I::between(b, byte, high));
        }
        r.bytes(I::minus(b, byte));
    }
    r.bytes(I::plus(b, I::load(other.data())));
    r.bytes(I::times_10(b));
    testing::Vector small{};
    for (std::size_t i = 0; i < small.size(); ++i) {
        small[i] = static_cast<std::uint8_t>(v[i] % 26);
    }
    r.bytes(I::times_10_of_digits(I::load(small.data())));
    r.bytes(I::kept(b, I::between(b, '0', '9')));
    r.bytes(I::template shifted_in<1>(b, I::load(before.data())));
    r.bytes(I::template shifted_in<2>(b, I::load(before.data())));
    r.bytes(I::template shifted_in<3>(b, I::load(before.data())));
    r.bytes(I::zero());
    // Each part's bits in their place in a block.
    const typename I::Mask masks[] = {I::equal(b, '1'), I::between(b, '0', '9'), I::equal(b, ' '),
                                      I::greater(b, 0x40)};
    bool in_place = true;
    for (unsigned part = 0; part < parts<I>; ++part) {
        in_place = in_place && I::part_bits(masks[part], part) == I::part_bits(masks[part], 0)
                                                                      << (I::width * part);
    }
    r.results.parts_in_place = in_place;
    return r.results;
}

template <typename Isa>
void classify_three_blocks(ClassifiedText& text) {
    classify_blocks<Isa, true>(text, 0, 1);
    classify_blocks<Isa, true>(text, 2, 2);
}

}  // namespace quorbel::QUORBEL_KERNEL_NAMESPACE
