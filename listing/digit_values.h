// The digit value of every byte, by which the number reader, number_extent and entry_value tell
// the digits of each base: 0 to 9 for the digits, 10 to 35 for the letters a to z in either case,
// and 0xFF, a digit of no base, for every other byte, those from 0x80 up included. A byte is a
// digit of base b when its value is below b. The kernels' arithmetic on words of digits takes the
// same values from the bytes themselves.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorbel {

inline constexpr std::array<std::uint8_t, 256> digit_values = [] {
    std::array<std::uint8_t, 256> values{};
    for (std::size_t byte = 0; byte < values.size(); ++byte) {
        values[byte] = byte >= '0' && byte <= '9'   ? static_cast<std::uint8_t>(byte - '0')
                       : byte >= 'a' && byte <= 'z' ? static_cast<std::uint8_t>(byte - 'a' + 10)
                       : byte >= 'A' && byte <= 'Z' ? static_cast<std::uint8_t>(byte - 'A' + 10)
                                                    : 0xFF;
    }
    return values;
}();

inline std::uint32_t digit_value(char byte) {
    return digit_values[static_cast<unsigned char>(byte)];
}

}  // namespace quorbel
