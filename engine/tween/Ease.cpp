/*
 * Maps a tween's progress to eased progress. Evaluate is the way in: it settles both ends itself
 * and passes what lies strictly between 0 and 1 to Curve, which computes in double before the
 * result is narrowed to float. The table at the end pairs each curve with its name for reflection,
 * so a new curve needs both a case and a row.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

#include <cmath>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Overshoot of the Back curves (about 10%) and its wider variant for InOutBack.
constexpr double kBack = 1.70158;
// About 2.595; the wider value makes up for each half of InOutBack being drawn at half height.
constexpr double kBackInOut = kBack * 1.525;
// Elastic periods: 0.3 of the tween, 0.45 for InOutElastic.
constexpr double kElastic = 2.0 * kPi / 3.0;
constexpr double kElasticInOut = 2.0 * kPi / 4.5;

// Whole powers by multiplication: libm's pow may round differently from one C library (or CPU)
// to the next, and eased values place objects that a replay's state hash covers.
constexpr double Pow2(double x) {
    return x * x;
}
constexpr double Pow3(double x) {
    return x * x * x;
}
// The grouping is part of the result: multiplying in another order can round differently in the
// last bit.
constexpr double Pow4(double x) {
    return Pow2(x) * Pow2(x);
}
constexpr double Pow5(double x) {
    return Pow4(x) * x;
}

// Four parabolas of the same steepness, n being d squared. Each meets the next at height 1: the
// first ends at 7.5625 / 7.5625 = 1, and the second starts half a step from its centre, at 0.25 +
// 0.75 = 1. Changing one offset or centre alone would leave a jump.
double OutBounce(double x) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (x < 1.0 / d) {
        return n * x * x;
    }
    if (x < 2.0 / d) {
        x -= 1.5 / d;
        return n * x * x + 0.75;
    }
    if (x < 2.5 / d) {
        x -= 2.25 / d;
        return n * x * x + 0.9375;
    }
    // At x 1 this leaves 0.125 / d, and 0.015625 + 0.984375 = 1.
    x -= 2.625 / d;
    return n * x * x + 0.984375;
}

// Relies on x lying between 0 and 1: the Circ roots would go negative outside it, and the Expo
// curves miss their ends slightly (InExpo gives about 0.001 at 0).
double Curve(Ease ease, double x) {
    using math::Cos;
    using math::Sin;
    switch (ease) {
    case Ease::Linear:
        return x;
    case Ease::InSine:
        return 1.0 - Cos(x * kPi / 2.0);
    case Ease::OutSine:
        return Sin(x * kPi / 2.0);
    case Ease::InOutSine:
        return -(Cos(kPi * x) - 1.0) / 2.0;
    case Ease::InQuad:
        return x * x;
    case Ease::OutQuad:
        return 1.0 - (1.0 - x) * (1.0 - x);
    case Ease::InOutQuad:
        // The InOut curves run the In shape at double speed and half height, then its mirror
        // image. Both halves meet at 0.5: here 2 * 0.25 on the left and 1 - 1 / 2 on the right.
        return x < 0.5 ? 2.0 * x * x : 1.0 - Pow2(-2.0 * x + 2.0) / 2.0;
    case Ease::InCubic:
        return x * x * x;
    case Ease::OutCubic:
        return 1.0 - Pow3(1.0 - x);
    case Ease::InOutCubic:
        return x < 0.5 ? 4.0 * x * x * x : 1.0 - Pow3(-2.0 * x + 2.0) / 2.0;
    case Ease::InQuart:
        return x * x * x * x;
    case Ease::OutQuart:
        return 1.0 - Pow4(1.0 - x);
    case Ease::InOutQuart:
        return x < 0.5 ? 8.0 * Pow4(x) : 1.0 - Pow4(-2.0 * x + 2.0) / 2.0;
    case Ease::InQuint:
        return Pow5(x);
    case Ease::OutQuint:
        return 1.0 - Pow5(1.0 - x);
    case Ease::InOutQuint:
        return x < 0.5 ? 16.0 * Pow5(x) : 1.0 - Pow5(-2.0 * x + 2.0) / 2.0;
    case Ease::InExpo:
        return std::exp2(10.0 * x - 10.0);
    case Ease::OutExpo:
        return 1.0 - std::exp2(-10.0 * x);
    case Ease::InOutExpo:
        return x < 0.5 ? std::exp2(20.0 * x - 10.0) / 2.0 : (2.0 - std::exp2(-20.0 * x + 10.0)) / 2.0;
    case Ease::InCirc:
        return 1.0 - std::sqrt(1.0 - x * x);
    case Ease::OutCirc:
        return std::sqrt(1.0 - (x - 1.0) * (x - 1.0));
    case Ease::InOutCirc:
        return x < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * x * x)) / 2.0
                       : (std::sqrt(1.0 - Pow2(-2.0 * x + 2.0)) + 1.0) / 2.0;
    case Ease::InElastic:
        // The phase offset places the sine at -1 when x is 1, so the curve ends on 1. The other
        // elastic offsets do the same for the start of OutElastic and the middle of InOutElastic.
        return -std::exp2(10.0 * x - 10.0) * Sin((x * 10.0 - 10.75) * kElastic);
    case Ease::OutElastic:
        return std::exp2(-10.0 * x) * Sin((x * 10.0 - 0.75) * kElastic) + 1.0;
    case Ease::InOutElastic:
        return x < 0.5 ? -(std::exp2(20.0 * x - 10.0) * Sin((20.0 * x - 11.125) * kElasticInOut)) / 2.0
                       : std::exp2(-20.0 * x + 10.0) * Sin((20.0 * x - 11.125) * kElasticInOut) / 2.0 + 1.0;
    case Ease::InBack:
        // Below zero until x reaches kBack / (kBack + 1), about 0.63, so eased values can leave
        // the range 0 to 1.
        return (kBack + 1.0) * x * x * x - kBack * x * x;
    case Ease::OutBack:
        return 1.0 + (kBack + 1.0) * Pow3(x - 1.0) + kBack * Pow2(x - 1.0);
    case Ease::InOutBack:
        return x < 0.5
                   ? Pow2(2.0 * x) * ((kBackInOut + 1.0) * 2.0 * x - kBackInOut) / 2.0
                   : (Pow2(2.0 * x - 2.0) * ((kBackInOut + 1.0) * (x * 2.0 - 2.0) + kBackInOut) + 2.0) / 2.0;
    case Ease::InBounce:
        return 1.0 - OutBounce(1.0 - x);
    case Ease::OutBounce:
        return OutBounce(x);
    case Ease::InOutBounce:
        return x < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * x)) / 2.0 : (1.0 + OutBounce(2.0 * x - 1.0)) / 2.0;
    }
    // Reached only by a value that is not one of the enumerators, which then eases linearly.
    return x;
}

// The constant exists so that its initializer registers the names during static initialization.
const bool g_easeNames = RegisterEnum<Ease>({
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
});

} // namespace

float Evaluate(Ease ease, float t) {
    // The negated test also sends a t that is not a number to 0. Returning the ends directly makes
    // a finished tween land exactly on its target.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return static_cast<float>(Curve(ease, static_cast<double>(t)));
}

} // namespace engine
