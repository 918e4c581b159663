/*
 * Computes sine, cosine and arctangent from fixed series and builds the angle, vector and
 * quaternion helpers on them. Sin and Cos reduce the angle to a quadrant and a small remainder,
 * then pick one of two kernels; Asin and Acos go through Atan2, which goes through Atan. The
 * quaternion functions chain likewise: RotateTowards measures with Angle and moves with Slerp, and
 * FromEuler multiplies three AngleAxis turns. Nothing here keeps state between calls.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {
namespace {

// With 33 significant bits, the product with a quadrant number of up to 20 bits is exact in a
// double, so Reduce loses nothing in that step.
constexpr double kHalfPiHigh = 1.57079632673412561417;    // first 33 bits of pi/2
constexpr double kHalfPiLow = 6.07710050650619224932e-11; // the rest
constexpr double kPiD = 3.14159265358979323846;

// sin on [-pi/4, pi/4] by its Taylor series; exact to double rounding there.
double SinKernel(double r) {
    const double r2 = r * r;
    double term = r;
    double sum = r;
    for (int n = 1; n <= 9; ++n) {
        // Each term comes from the one before, without powers or factorials: n = 1 gives -r^3/6, n
        // = 2 gives r^5/120.
        term *= -r2 / static_cast<double>((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

double CosKernel(double r) {
    const double r2 = r * r;
    double term = 1.0;
    double sum = 1.0;
    for (int n = 1; n <= 9; ++n) {
        term *= -r2 / static_cast<double>((2 * n - 1) * (2 * n));
        sum += term;
    }
    return sum;
}

// Splits x into a quadrant and a remainder within [-pi/4, pi/4].
double Reduce(double x, long long& quadrant) {
    // For x = 3, x / (pi/2) is about 1.91, so k is 2 and the remainder is 3 - pi, about -0.1416.
    const double k = std::nearbyint(x / (kPiD / 2));
    quadrant = static_cast<long long>(k);
    return (x - k * kHalfPiHigh) - k * kHalfPiLow;
}

// From here on every double is a whole number and the two-part reduction no longer holds; the
// quadrant would not even fit a long long.
constexpr double kLargeAngle = 4503599627370496.0; // 2^52

// sin(x + quadrantShift * pi/2), so that cos is the same walk one quadrant on.
double SinShifted(double x, long long quadrantShift) {
    if (!std::isfinite(x)) {
        return std::nan("");
    }
    if (std::fabs(x) >= kLargeAngle) {
        // Exact, and enough to keep a value from outside within [-1, 1].
        x = std::fmod(x, 2 * kPiD);
    }
    long long q = 0;
    const double r = Reduce(x, q);
    // The mask takes the quadrant modulo 4 for negative numbers too: -1 & 3 is 3. For x = 3 the
    // quadrant is 2, and the negated sine of -0.1416 gives 0.1411.
    switch ((q + quadrantShift) & 3) {
    case 0:
        return SinKernel(r);
    case 1:
        return CosKernel(r);
    case 2:
        return -SinKernel(r);
    default:
        return -CosKernel(r);
    }
}

} // namespace

double Sin(double x) {
    return SinShifted(x, 0);
}
double Cos(double x) {
    return SinShifted(x, 1);
}

double Atan(double x) {
    if (std::isnan(x)) {
        return x;
    }
    if (std::isinf(x)) {
        return x > 0 ? kPiD / 2 : -kPiD / 2;
    }
    // The reciprocal keeps |t| at 1 or less; the end of the function undoes it.
    const bool invert = std::fabs(x) > 1.0;
    double t = invert ? 1.0 / x : x;
    // Two half-angle steps bring |t| below tan(pi/16), where the series converges fast.
    for (int i = 0; i < 2; ++i) {
        // This is tan(a/2) written in terms of t = tan(a). Starting from 1 it gives 0.4142, then
        // 0.1989.
        t = t / (1.0 + std::sqrt(1.0 + t * t));
    }
    const double t2 = t * t;
    double term = t;
    double sum = t;
    for (int n = 1; n <= 14; ++n) {
        term *= -t2;
        sum += term / static_cast<double>(2 * n + 1);
    }
    // Two halvings left a quarter of the angle.
    sum *= 4.0;
    if (invert) {
        // For |x| above 1, atan(x) is pi/2 or -pi/2, by the sign of x, minus atan(1/x).
        sum = (x > 0 ? kPiD / 2 : -kPiD / 2) - sum;
    }
    return sum;
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) {
        return std::nan("");
    }
    if (x == 0.0) {
        if (y == 0.0) {
            // With both arguments zero the signs of the zeros decide: a negative zero x gives pi
            // or -pi by the sign of y, and a positive one gives y back.
            return std::signbit(x) ? (std::signbit(y) ? -kPiD : kPiD) : y;
        }
        return y > 0 ? kPiD / 2 : -kPiD / 2;
    }
    const double a = Atan(y / x);
    if (x > 0) {
        return a;
    }
    // Atan covers just the right half-plane, so a negative x needs half a turn more. For y = 1, x
    // = -1 it gives -pi/4, and adding pi makes 3*pi/4.
    return std::signbit(y) ? a - kPiD : a + kPiD;
}

double Asin(double x) {
    if (x >= 1.0) {
        return x > 1.0 ? std::nan("") : kPiD / 2;
    }
    if (x <= -1.0) {
        return x < -1.0 ? std::nan("") : -kPiD / 2;
    }
    // In a right triangle with hypotenuse 1 and opposite side x, the other side is this root. A
    // NaN passes both range tests and comes back as NaN from Atan2.
    return Atan2(x, std::sqrt(1.0 - x * x));
}

double Acos(double x) {
    if (x > 1.0 || x < -1.0) {
        return std::nan("");
    }
    return Atan2(std::sqrt(1.0 - x * x), x);
}

float Sinf(float radians) {
    return static_cast<float>(Sin(radians));
}
float Cosf(float radians) {
    return static_cast<float>(Cos(radians));
}

float Clamp(float value, float low, float high) {
    return value < low ? low : (value > high ? high : value);
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    if (a == b) {
        return 0.0f;
    }
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing on the target here prevents overshoot. A negative maxDelta fails this test and moves
    // the value away from the target.
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
    // Floor rounds down for negative values as well, so t = -90 with length 360 gives -90 + 360 =
    // 270.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // More than half a turn is shorter the other way: from 10 to 350 the wrapped difference is
    // 340, which becomes -20.
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float LerpAngle(float a, float b, float t) {
    // The result is not wrapped: from 350 to 10 with t = 1 it is 370.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float WrapAngle(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    // The remainder from fmod keeps the sign of its input, so -90 arrives here as -90 and leaves
    // as 270.
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // Rounding can leave a hair below 360 for what is really 0.
    if (wrapped >= 360.0f - 1e-4f) {
        wrapped = 0.0f;
    }
    return wrapped;
}

bool Approximately(float a, float b) {
    // Up to magnitude 8 the fixed tolerance of 8e-6 rules; beyond that it grows with the larger
    // value, to 1e-4 at 100.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}

glm::vec3 Normalize(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : glm::vec3(0.0f);
}

glm::vec2 Normalize(const glm::vec2& v) {
    const float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : glm::vec2(0.0f);
}

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength && length > 0.0f ? v * (maxLength / length) : v;
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    const glm::vec3 delta = target - current;
    const float distance = glm::length(delta);
    // The zero test matters when maxDelta is negative, where the first test fails and the step
    // would divide by zero.
    if (distance <= maxDelta || distance == 0.0f) {
        return target;
    }
    return current + delta / distance * maxDelta;
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const glm::vec3 a = Normalize(from);
    const glm::vec3 b = Normalize(to);
    // Rounding can push the dot product of two unit vectors just past 1, where Acos would return
    // NaN; hence the clamp.
    const float unsignedAngle = static_cast<float>(Acos(Clamp(glm::dot(a, b), -1.0f, 1.0f))) * kRad2Deg;
    const float sign = glm::dot(axis, glm::cross(a, b)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    const double half = static_cast<double>(degrees) * kDeg2Rad * 0.5;
    const glm::vec3 n = Normalize(axis);
    const float s = static_cast<float>(Sin(half));
    return glm::quat(static_cast<float>(Cos(half)), n.x * s, n.y * s, n.z * s);
}

glm::quat FromEuler(const glm::vec3& degrees) {
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
           AngleAxis(degrees.z, {0, 0, 1});
}

glm::vec3 ToEuler(const glm::quat& rotation) {
    const glm::quat q = glm::normalize(rotation);
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    // The names give row and column of the rotation matrix. In the order used by FromEuler, r12 is
    // -sin(ex), while r02 and r22 are the sine and cosine of ey, and r10 and r11 those of ez, each
    // times cos(ex). That common factor cancels in Atan2.
    const double r02 = 2 * (x * z + w * y);
    const double r22 = 1 - 2 * (x * x + y * y);
    const double r10 = 2 * (x * y + w * z);
    const double r11 = 1 - 2 * (x * x + z * z);
    const double r12 = 2 * (y * z - w * x);
    double ex = 0, ey = 0, ez = 0;
    if (std::fabs(r12) < 0.999999) {
        ex = Asin(-r12);
        ey = Atan2(r02, r22);
        ez = Atan2(r10, r11);
    } else {
        // Looking straight up or down: the heading and the roll share one axis.
        const double r00 = 1 - 2 * (y * y + z * z);
        const double r20 = 2 * (x * z - w * y);
        ex = r12 < 0 ? kPiD / 2 : -kPiD / 2;
        // With the roll held at zero, r00 is the cosine and r20 the negated sine of the heading.
        ey = Atan2(-r20, r00);
        ez = 0;
    }
    return {WrapAngle(static_cast<float>(ex * kRad2Deg)), WrapAngle(static_cast<float>(ey * kRad2Deg)),
            WrapAngle(static_cast<float>(ez * kRad2Deg))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 f = Normalize(forward);
    if (f == glm::vec3(0.0f)) {
        return glm::quat(1, 0, 0, 0);
    }
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < kNormalizeEpsilon) {
        // Forward is parallel to up: any right vector will do.
        r = glm::cross(glm::vec3(1, 0, 0), f);
        // A forward along x cancels against the x axis as well, so z takes over.
        if (glm::length(r) < kNormalizeEpsilon) {
            r = glm::cross(glm::vec3(0, 0, 1), f);
        }
    }
    r = Normalize(r);
    // Both inputs are unit length and perpendicular, so this needs no normalising.
    const glm::vec3 u = glm::cross(f, r);
    const glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

glm::quat Slerp(const glm::quat& a, const glm::quat& from, float t) {
    t = Clamp01(t);
    glm::quat b = from;
    float cosTheta = glm::dot(a, b);
    // A quaternion and its negative are the same rotation; flipping one makes the blend take the
    // shorter arc.
    if (cosTheta < 0.0f) {
        b = -b;
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations would divide by a sine close to zero below, so they get a normalised
    // linear blend.
    if (cosTheta > 0.9995f) {
        return glm::normalize(glm::quat(LerpUnclamped(a.w, b.w, t), LerpUnclamped(a.x, b.x, t),
                                        LerpUnclamped(a.y, b.y, t), LerpUnclamped(a.z, b.z, t)));
    }
    const double theta = Acos(cosTheta);
    const double sinTheta = Sin(theta);
    const float wa = static_cast<float>(Sin((1.0 - t) * theta) / sinTheta);
    const float wb = static_cast<float>(Sin(t * theta) / sinTheta);
    return glm::normalize(a * wa + b * wb);
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // The absolute value makes a quaternion and its negative count as equal. The angle between
    // quaternions is half the rotation between them, hence the doubling below.
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return d >= 1.0f ? 0.0f : static_cast<float>(Acos(d) * 2.0) * kRad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    // The allowed step becomes a share of the arc: 30 degrees out of 90 gives t = 1/3.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

} // namespace engine::math
