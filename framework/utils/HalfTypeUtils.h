// Conversion between 32-bit floats and IEEE 754 half-precision floats, for packing values compactly.
#pragma once

#include <bit>
#include <cstdint>

namespace Zor::Network::Utils {

// Float to half rounds to nearest, ties to even. NaNs keep the top ten bits of their payload
// without being made quiet (a payload whose top bits are all zero becomes 1), so a half NaN
// converted to a float and back is the same half.
class HalfTypeUtils {
public:
    static constexpr std::uint16_t Convert(float f) { return Convert(std::bit_cast<std::int32_t>(f)); }

    // From the bit pattern of a float.
    static constexpr std::uint16_t Convert(std::int32_t i) {
        const auto u = static_cast<std::uint32_t>(i);
        const auto sign = static_cast<std::uint16_t>((u >> 16) & 0x8000u);
        const std::uint32_t exponent = (u >> 23) & 0xFFu;
        std::uint32_t mantissa = u & 0x7FFFFFu;

        if (exponent <= 101) {
            return sign;
        }
        if (exponent <= 112) {
            const std::uint32_t m = mantissa | 0x800000u;
            const std::uint32_t t = 126 - exponent;
            const std::uint32_t rounded = (m + ((1u << (t - 1)) - 1) + ((m >> t) & 1u)) >> t;
            return static_cast<std::uint16_t>(sign | rounded);
        }
        if (exponent == 255) {
            if (mantissa == 0) {
                return static_cast<std::uint16_t>(sign | 0x7C00u);
            }
            const std::uint32_t payload = mantissa >> 13;
            return static_cast<std::uint16_t>(sign | 0x7C00u | (payload == 0 ? 1u : payload));
        }
        std::uint32_t e = exponent - 112;
        mantissa += 0xFFFu + ((mantissa >> 13) & 1u);
        if ((mantissa & 0x800000u) != 0) {
            mantissa = 0;
            e += 1;
        }
        if (e >= 31) {
            return static_cast<std::uint16_t>(sign | 0x7C00u);
        }
        return static_cast<std::uint16_t>(sign | (e << 10) | (mantissa >> 13));
    }

    static constexpr float Convert(std::uint16_t value) {
        const std::uint32_t sign = static_cast<std::uint32_t>(value & 0x8000u) << 16;
        std::uint32_t mantissa = value & 0x3FFu;
        const std::uint32_t exponent = (value >> 10) & 0x1Fu;

        std::uint32_t bits = 0;
        if (exponent == 31) {
            bits = sign | 0x7F800000u | (mantissa << 13);
        } else if (exponent != 0) {
            bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
        } else if (mantissa == 0) {
            bits = sign;
        } else {
            std::uint32_t shifts = 0;
            while ((mantissa & 0x200u) == 0) {
                mantissa <<= 1;
                shifts += 1;
            }
            bits = sign | ((112 - shifts) << 23) | ((mantissa & 0x1FFu) << 14);
        }
        return std::bit_cast<float>(bits);
    }
};

} // namespace Zor::Network::Utils
