// Conversion between 32-bit floats and IEEE 754 half-precision floats, for packing values compactly.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Zor::Network::Utils {

// Float to half rounds to nearest, ties to even. NaNs keep the top ten bits of their payload
// without being made quiet (a payload whose top bits are all zero becomes 1), so a half NaN
// converted to a float and back is the same half.
class HalfTypeUtils {
public:
    // The builtin, because the browser build's standard library has no std::bit_cast.
    static constexpr std::uint16_t Convert(float f) { return Convert(__builtin_bit_cast(std::int32_t, f)); }

    // From the bit pattern of a float, in integer arithmetic only, so the thread's rounding mode has
    // no say. Normal and subnormal halves are both brought to a fixed point with 13 bits below the
    // half's last one (what lies further down kept as a sticky bit) and then rounded to nearest
    // even alike; a carry runs on into the exponent, and values past the largest half are clamped
    // to infinity. Masks pick the cases and no shift count varies, so that loops over it have no
    // branches to mispredict and vectorise.
    static constexpr std::uint16_t Convert(std::int32_t i) {
        const auto u = static_cast<std::uint32_t>(i);
        const std::uint32_t sign = (u >> 16) & 0x8000u;
        const std::uint32_t a = u & 0x7FFFFFFFu;
        const std::uint32_t exponent = a >> 23;
        const auto mask = [](bool condition) { return 0u - static_cast<std::uint32_t>(condition); };

        // Exponents 102 to 112 give subnormal halves: the mantissa with its leading one, over 2^11
        // (the bits lost folded into the sticky bit), times 2^(exponent - 102), in fixed steps
        // picked by the bits of the count.
        const std::uint32_t mantissa = (a & 0x7FFFFFu) | 0x800000u;
        std::uint32_t subnormal = (mantissa >> 11) | static_cast<std::uint32_t>((mantissa & 0x7FFu) != 0);
        const std::uint32_t steps = exponent - 102u;
        const auto shiftIf = [&subnormal, steps, mask](std::uint32_t bit, std::uint32_t by) {
            const std::uint32_t take = mask(((steps >> bit) & 1u) != 0);
            subnormal = (subnormal & ~take) | ((subnormal << by) & take);
        };
        shiftIf(0, 1);
        shiftIf(1, 2);
        shiftIf(2, 4);
        shiftIf(3, 8);
        const std::uint32_t isNormal = mask(exponent >= 113);
        const std::uint32_t isSubnormal = mask(exponent >= 102) & ~isNormal;
        const std::uint32_t fixed = (subnormal & isSubnormal) | ((a - (112u << 23)) & isNormal);
        const std::uint32_t h = std::min((fixed + 0xFFFu + ((fixed >> 13) & 1u)) >> 13, 0x7C00u);

        const std::uint32_t payload = (a >> 13) & 0x3FFu;
        const std::uint32_t nan =
            (payload | static_cast<std::uint32_t>(payload == 0)) & mask(a > 0x7F800000u);
        return static_cast<std::uint16_t>(sign | h | nan);
    }

    // Converts `in` into the first in.size() halves of `out` (which must hold that many), exactly as
    // the single conversion does; with the processor's F16C instructions where it has them.
    static void Convert(std::span<const float> in, std::span<std::uint16_t> out);
    // The same without them, as processors without F16C and the WebAssembly build run it.
    static void ConvertPortable(std::span<const float> in, std::span<std::uint16_t> out);
    // Whether the array conversion uses F16C on this processor.
    static bool HasF16C();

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
        return __builtin_bit_cast(float, bits);
    }
};

} // namespace Zor::Network::Utils
