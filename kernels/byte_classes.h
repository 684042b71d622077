// The classes of a text's bytes, written once over the primitives of an instruction set
// (kernels/portable_instructions.h defines them, the other *_instructions.h match it), 64 bytes
// at a time, in parts of as many bytes as the instruction set takes at once. classify_blocks
// finds the classes that every reader needs and, with `with_decimal_values`, the values of the
// decimal digit runs. Each class is defined byte by byte in kernels/classified_text.h.
//
// Kernel code (kernels/kernel_code.h): each kernel file compiles it in a namespace of its own.
#pragma once

#include "kernels/kernel_code.h"

namespace quorbel::QUORBEL_KERNEL_NAMESPACE {

// The parts of a block.
template <typename Isa>
inline constexpr unsigned parts = block_size / Isa::width;

template <typename Isa>
struct BlockBytes {
    typename Isa::Bytes part[parts<Isa>];

    explicit BlockBytes(const char* at) {
        for (unsigned i = 0; i < parts<Isa>; ++i) {
            part[i] = Isa::load(at + Isa::width * i);
        }
    }
};

// The bits of the masks of a block's parts.
template <typename Isa>
std::uint64_t bits_of(const typename Isa::Mask (&masks)[parts<Isa>]) {
    std::uint64_t bits = 0;
    for (unsigned i = 0; i < parts<Isa>; ++i) {
        bits |= Isa::part_bits(masks[i], i);
    }
    return bits;
}

// The digit values of a part's bytes (0 where no digit stands), and the values of the runs' last
// two digits there: what the values of the next part are found from.
template <typename Isa>
struct DigitRuns {
    typename Isa::Bytes digits;
    typename Isa::Bytes pairs;
};

template <typename Isa>
typename Isa::Bytes digits_of(typename Isa::Bytes bytes, typename Isa::Mask digits) {
    return Isa::kept(Isa::minus(bytes, '0'), digits);
}

// The digits of a part's bytes, and each digit plus ten times the digit before it in its run (at
// most 99), after the part whose digits are `before_digits`.
template <typename Isa>
DigitRuns<Isa> runs_of(typename Isa::Bytes bytes, typename Isa::Bytes before_digits) {
    using I = Isa;
    const typename I::Mask marks = I::between(bytes, '0', '9');
    const typename I::Bytes digits = digits_of<I>(bytes, marks);
    const typename I::Bytes pairs = I::plus(
        digits,
        I::kept(I::times_10_of_digits(I::template shifted_in<1>(digits, before_digits)), marks));
    return {digits, pairs};
}

// The decimal values of a part's bytes, stored at `values`, after the part whose runs are
// `before`; bit i of `above_255` is set when byte i's value exceeds 255. The values are those of
// the runs of at most three digits that end at each digit (the digits before a run's last three
// drop out), 0 to 999, of which `values` gets the low eight bits; at a byte that is no digit
// they are whatever they are.
template <typename Isa>
DigitRuns<Isa> decimal_values(typename Isa::Bytes bytes, DigitRuns<Isa> before,
                              std::uint8_t* values, typename Isa::Mask& above_255) {
    using I = Isa;
    const DigitRuns<I> runs = runs_of<I>(bytes, before.digits);
    // The value of the one or two digits before each digit in its run, at most 99.
    const typename I::Bytes tens = I::template shifted_in<1>(runs.pairs, before.pairs);
    I::store(values, I::plus(runs.digits, I::times_10(tens)));
    // 10 tens + digit exceeds 255 when tens exceeds 25, or is 25 and the digit exceeds 5: when
    // tens, less one where the digit is at most 5 (adding 0xFF), exceeds 24.
    const typename I::Bytes less_one =
        I::kept(I::minus(I::zero(), 1), I::between(runs.digits, 0, 5));
    above_255 = I::greater(I::plus(tens, less_one), 24);
    return runs;
}

// The runs of the part at `at`, as far as the next part's values depend on them: its last two
// bytes, whose own runs need nothing before the part.
template <typename Isa>
DigitRuns<Isa> digit_runs(const char* at) {
    return runs_of<Isa>(Isa::load(at), Isa::zero());
}

// The classes of blocks `first` to `last` of `text`, and with `with_decimal_values` their
// decimal values, which carry on from the part before block `first`: the bytes before the text
// count as no digits.
template <typename Isa, bool with_decimal_values>
void classify_blocks(ClassifiedText& text, std::size_t first, std::size_t last) {
    using I = Isa;
    DigitRuns<I> runs = {I::zero(), I::zero()};
    if constexpr (with_decimal_values) {
        if (first > 0) {
            runs = digit_runs<I>(text.bytes + first * block_size - I::width);
        }
    }
    for (std::size_t block = first; block <= last; ++block) {
        const char* const at = text.bytes + block * block_size;
        BlockClasses& classes = text.classes[block];
        const BlockBytes<I> bytes(at);
        // The classes of each part at once, which share the work on its bytes.
        typename I::Mask controls[parts<I>];
        typename I::Mask spaces[parts<I>];
        typename I::Mask commas[parts<I>];
        typename I::Mask digits[parts<I>];
        typename I::Mask zeros[parts<I>];
        for (unsigned i = 0; i < parts<I>; ++i) {
            controls[i] = I::between(bytes.part[i], 0x00, 0x1F);
            spaces[i] = I::equal(bytes.part[i], ' ');
            commas[i] = I::equal(bytes.part[i], ',');
            digits[i] = I::between(bytes.part[i], '0', '9');
            zeros[i] = I::equal(bytes.part[i], '0');
        }
        classes.controls = bits_of<I>(controls);
        classes.spaces = bits_of<I>(spaces);
        classes.commas = bits_of<I>(commas);
        classes.digits = bits_of<I>(digits);
        classes.zeros = bits_of<I>(zeros);
        if constexpr (with_decimal_values) {
            typename I::Mask above[parts<I>];
            for (unsigned i = 0; i < parts<I>; ++i) {
                runs = decimal_values<I>(bytes.part[i], runs,
                                         text.values + block * block_size + I::width * i, above[i]);
            }
            classes.above_255 = bits_of<I>(above);
        }
    }
}

}  // namespace quorbel::QUORBEL_KERNEL_NAMESPACE
