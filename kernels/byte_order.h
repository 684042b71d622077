// Words of bytes with the first byte in the low bits on every processor, so that byte i of a word
// stands for the i-th byte in memory whatever the machine's byte order: little_endian reads one
// from any address, store_little_endian writes one there. No alignment is needed.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace quorbel {

// `word` with its bytes in the other order on a big-endian processor, unchanged on another.
template <typename Word>
inline Word to_little_endian(Word word) {
    static_assert(std::is_same_v<Word, std::uint32_t> || std::is_same_v<Word, std::uint64_t>);
    if constexpr (std::endian::native == std::endian::big) {
        if constexpr (sizeof word == 4) {
            return __builtin_bswap32(word);
        } else {
            return __builtin_bswap64(word);
        }
    }
    return word;
}

template <typename Word>
inline Word little_endian(const void* at) {
    Word word = 0;
    std::memcpy(&word, at, sizeof word);
    return to_little_endian(word);
}

template <typename Word>
inline void store_little_endian(void* at, Word word) {
    word = to_little_endian(word);
    std::memcpy(at, &word, sizeof word);
}

}  // namespace quorbel
