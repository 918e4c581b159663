// Conversion between 32-bit floats and IEEE 754 half-precision floats, for packing values compactly.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Zor::Network::Utils {

// Float to half rounds to nearest, ties to even. NaNs keep the top ten bits of their payload
// without being made quiet (a payload whose top bits are all zero becomes 1), so a half NaN
// converted to a float and back is the same half.
class HalfTypeUtils {
public:
    static constexpr std::uint16_t Convert(float f) { return Convert(std::bit_cast<std::int32_t>(f)); }

    // From the bit pattern of a float. Every case is computed and picked with masks, not branches, so
    // that loops over arrays vectorise: subnormal halves round through one float addition (exact in
    // the default round-to-nearest mode), normal ones by adding the rounding bias to the bits,
    // which carries into the exponent and on to infinity by itself.
    static constexpr std::uint16_t Convert(std::int32_t i) {
        const auto u = static_cast<std::uint32_t>(i);
        const std::uint32_t sign = (u >> 16) & 0x8000u;
        const std::uint32_t a = u & 0x7FFFFFFFu;

        // Exponent 113 and up: rebias by -112, round to nearest even on bit 13.
        const std::uint32_t normal = (a + 0xC8000FFFu + ((a >> 13) & 1u)) >> 13;
        // Below 2^-14: adding 0.5 leaves the half's mantissa in the low bits, rounded.
        const std::uint32_t isSubnormal = 0u - static_cast<std::uint32_t>(a < (113u << 23));
        const std::uint32_t subnormal =
            std::bit_cast<std::uint32_t>(std::bit_cast<float>(a & isSubnormal) + 0.5f) -
            std::bit_cast<std::uint32_t>(0.5f);
        const std::uint32_t payload = (a >> 13) & 0x3FFu;
        const std::uint32_t nan = 0x7C00u | payload | static_cast<std::uint32_t>(payload == 0);

        const std::uint32_t isInfinite = 0u - static_cast<std::uint32_t>(a >= (143u << 23));
        const std::uint32_t isNan = 0u - static_cast<std::uint32_t>(a > 0x7F800000u);
        std::uint32_t h = (subnormal & isSubnormal) | (normal & ~isSubnormal);
        h = (0x7C00u & isInfinite) | (h & ~isInfinite);
        h = (nan & isNan) | (h & ~isNan);
        return static_cast<std::uint16_t>(sign | h);
    }

    // Converts `in` into the first in.size() halves of `out` (which must hold that many), exactly as
    // the single conversion does; with the processor's F16C instructions where it has them.
    static void Convert(std::span<const float> in, std::span<std::uint16_t> out);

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
