#include "framework/utils/HalfTypeUtils.h"

#include <cassert>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TOPPLE_HALF_F16C 1
#endif

namespace Zor::Network::Utils {

namespace {

void ConvertPortable(const float* in, std::uint16_t* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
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
            ConvertPortable(in + i, out + i, 8);
        }
    }
    ConvertPortable(in + i, out + i, count - i);
}

bool HasF16C() {
    static const bool has = __builtin_cpu_supports("f16c") && __builtin_cpu_supports("avx");
    return has;
}
#endif

} // namespace

void HalfTypeUtils::Convert(std::span<const float> in, std::span<std::uint16_t> out) {
    assert(out.size() >= in.size());
#if TOPPLE_HALF_F16C
    if (HasF16C()) {
        ConvertF16C(in.data(), out.data(), in.size());
        return;
    }
#endif
    ConvertPortable(in.data(), out.data(), in.size());
}

} // namespace Zor::Network::Utils
