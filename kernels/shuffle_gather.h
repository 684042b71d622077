// gather_by_shuffles, the gather of the AVX2 kernel, which packs a list's values by byte
// shuffles: value_lists::gather's contract (kernels/value_list_reader.h). Only code compiled for
// AVX2 includes it, and instantiates it with its instruction set, so that the code is its own.
#pragma once

#include <tmmintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorbel {

namespace shuffles {

// For each mask of eight bytes, the places of its bytes in order, one a byte: a shuffle that
// packs them, for the first eight bytes of sixteen and, with places that count from 8, for the
// second eight.
inline constexpr std::array<std::uint64_t, 256> packing = [] {
    std::array<std::uint64_t, 256> places{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned packed = 0;
        for (unsigned place = 0; place < 8; ++place) {
            if ((mask >> place & 1) != 0) {
                places[mask] |= std::uint64_t{place} << (8 * packed++);
            }
        }
    }
    return places;
}();
inline constexpr std::array<std::uint64_t, 256> second_packing = [] {
    std::array<std::uint64_t, 256> places = packing;
    for (std::uint64_t& shuffle : places) {
        shuffle += 0x0808080808080808U;
    }
    return places;
}();

// The count of each mask's bytes, looked up: fewer instructions than counting them by POPCNT.
inline constexpr std::array<std::uint8_t, 256> counts = [] {
    std::array<std::uint8_t, 256> bytes{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        for (unsigned bits = mask; bits != 0; bits &= bits - 1) {
            ++bytes[mask];
        }
    }
    return bytes;
}();

}  // namespace shuffles

// value_lists::store_taken, 16 values at a time: each half packed by a shuffle and its eight
// bytes written after the last half's values. Writes up to 8 bytes past the values it stores.
template <typename Isa>
std::size_t gather_by_shuffles(std::uint8_t* bytes, const std::uint8_t* values,
                               std::uint64_t valued_ends) {
    std::uint8_t* out = bytes;
    for (; valued_ends != 0; valued_ends >>= 16, values += 16) {
        const auto low = static_cast<unsigned>(valued_ends & 0xFF);
        const auto high = static_cast<unsigned>(valued_ends >> 8 & 0xFF);
        const __m128i shuffle =
            _mm_set_epi64x(static_cast<long long>(shuffles::second_packing[high]),
                           static_cast<long long>(shuffles::packing[low]));
        const __m128i packed =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values)), shuffle);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), packed);
        out += shuffles::counts[low];
        _mm_storeh_pi(reinterpret_cast<__m64*>(out), _mm_castsi128_ps(packed));
        out += shuffles::counts[high];
    }
    return static_cast<std::size_t>(out - bytes);
}

}  // namespace quorbel
