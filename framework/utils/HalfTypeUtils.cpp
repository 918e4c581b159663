#include "framework/utils/HalfTypeUtils.h"

#include <cassert>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define TOPPLE_HALF_F16C 1
#endif

namespace Zor::Network::Utils {

namespace {

// Four lanes in the compiler's generic vectors: SSE2 on x86, SIMD128 on WebAssembly, NEON on ARM.
// The steps are forced inline, so that the loop keeps its vectors in registers at any level of
// optimisation.
#define TOPPLE_HALF_INLINE __attribute__((always_inline)) inline
using Ints = std::int32_t __attribute__((vector_size(16)));
using Words = std::uint32_t __attribute__((vector_size(16)));
using Floats = float __attribute__((vector_size(16)));
using Halves = std::int16_t __attribute__((vector_size(16)));

TOPPLE_HALF_INLINE Ints Load(const float* in) {
    Ints lanes;
    std::memcpy(&lanes, in, sizeof lanes);
    return lanes;
}

// The magnitude as a half when it is one: at or above 0x7C00 when too large for a half, NaNs
// included. Vector units have no shift by a count per lane, so subnormal halves are not taken
// from the mantissa by shifting: the float times 2^37 (an exponent step, exact) is a number of
// half subnormal steps with 13 bits below the point, which truncation cuts off (the bits lost
// are kept as a sticky bit). Truncation, the conversion back and the comparison are exact in
// every rounding mode. Both kinds then round to nearest even on bit 13 alike.
// Sums are taken in unsigned lanes, where they wrap; comparisons in signed ones, which vector
// units have (the magnitude fits in 31 bits).
TOPPLE_HALF_INLINE Ints Magnitude(Ints bits) {
    const Ints a = bits & 0x7FFFFFFF;
    const Words isSubnormal = Words(a < (113 << 23));
    const Words scaledBits = (Words(a) + (37u << 23)) & isSubnormal;
    Floats scaled;
    std::memcpy(&scaled, &scaledBits, sizeof scaled);
    const Words whole = Words(__builtin_convertvector(scaled, Ints));
    const Words sticky = Words(scaled != __builtin_convertvector(Ints(whole), Floats)) >> 31;
    const Words rebiased = (Words(a) - (112u << 23)) & ~isSubnormal;
    const Words fixed = whole | sticky | rebiased;
    return Ints((fixed + 0xFFFu + ((fixed >> 13) & 1u)) >> 13);
}

// The payload bits a NaN keeps (1 when its top ten are all zero), 0 for everything else.
TOPPLE_HALF_INLINE Ints NanPayload(Ints bits) {
    const Ints a = bits & 0x7FFFFFFF;
    const Ints payload = (a >> 13) & 0x3FF;
    return (payload - (payload == 0)) & (a > 0x7F800000);
}

TOPPLE_HALF_INLINE Ints Sign(Ints bits) {
    return (bits >> 16) & -0x8000;
}

// Eight halves: large magnitudes saturate to 0x7C00 (infinity), NaNs then take their payload.
TOPPLE_HALF_INLINE void ConvertEight(const float* in, std::uint16_t* out) {
    const Ints low = Load(in);
    const Ints high = Load(in + 4);
#if defined(__SSE2__)
    const __m128i magnitude = _mm_min_epi16(
        _mm_packs_epi32(__m128i(Magnitude(low)), __m128i(Magnitude(high))), _mm_set1_epi16(0x7C00));
    const __m128i halves = _mm_or_si128(
        _mm_or_si128(magnitude, _mm_packs_epi32(__m128i(NanPayload(low)), __m128i(NanPayload(high)))),
        _mm_packs_epi32(__m128i(Sign(low)), __m128i(Sign(high))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), halves);
#else
    auto lanes = [](Ints bits) {
        Ints magnitude = Magnitude(bits);
        magnitude = magnitude > 0x7C00 ? Ints{} + 0x7C00 : magnitude;
        return magnitude | NanPayload(bits) | Sign(bits);
    };
    const Halves halves =
        __builtin_shufflevector(Halves(lanes(low)), Halves(lanes(high)), 0, 2, 4, 6, 8, 10, 12, 14);
    std::memcpy(out, &halves, sizeof halves);
#endif
}

void Portable(const float* in, std::uint16_t* out, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        ConvertEight(in + i, out + i);
    }
    for (; i < count; ++i) {
        out[i] = HalfTypeUtils::Convert(in[i]);
    }
}

#if TOPPLE_HALF_F16C
// The instruction quiets NaNs; the few blocks holding one are redone the portable way.
__attribute__((target("f16c,avx"))) void ConvertF16C(const float* in, std::uint16_t* out, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256 floats = _mm256_loadu_ps(in + i);
        const __m256 nans = _mm256_cmp_ps(floats, floats, _CMP_UNORD_Q);
        if (_mm256_testz_ps(nans, nans)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm256_cvtps_ph(floats, _MM_FROUND_TO_NEAREST_INT));
        } else {
            ConvertEight(in + i, out + i);
        }
    }
    Portable(in + i, out + i, count - i);
}

// F16C and AVX on the processor, and the AVX registers saved by the system.
bool DetectF16C() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
        return false;
    }
    const unsigned needed = bit_F16C | bit_AVX | bit_OSXSAVE;
    if ((ecx & needed) != needed) {
        return false;
    }
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (low & 0x6u) == 0x6u;
}
#endif

} // namespace

bool HalfTypeUtils::HasF16C() {
#if TOPPLE_HALF_F16C
    static const bool has = DetectF16C();
    return has;
#else
    return false;
#endif
}

void HalfTypeUtils::Convert(std::span<const float> in, std::span<std::uint16_t> out) {
    assert(out.size() >= in.size());
#if TOPPLE_HALF_F16C
    if (HasF16C()) {
        ConvertF16C(in.data(), out.data(), in.size());
        return;
    }
#endif
    Portable(in.data(), out.data(), in.size());
}

void HalfTypeUtils::ConvertPortable(std::span<const float> in, std::span<std::uint16_t> out) {
    assert(out.size() >= in.size());
    Portable(in.data(), out.data(), in.size());
}

} // namespace Zor::Network::Utils
