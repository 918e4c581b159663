// Deterministic trigonometry and the vector, angle and quaternion helpers the engine relies on.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Vectors shorter than this normalise to zero.
inline constexpr float kNormalizeEpsilon = 0.00001f;

// Computed with the engine's own series, so every platform gives the same bits.
double Sin(double radians);
double Cos(double radians);
double Atan(double x);
double Atan2(double y, double x);
double Asin(double x);
double Acos(double x);
float Sinf(float radians);
float Cosf(float radians);

float Clamp(float value, float low, float high);
float Clamp01(float value);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
// Wraps t into [0, length).
float Repeat(float t, float length);
// The shortest signed difference from `current` to `target`, in (-180, 180].
float DeltaAngle(float current, float target);
// Interpolates angles in degrees the shortest way round.
float LerpAngle(float a, float b, float t);
// Wraps an angle in degrees into [0, 360).
float WrapAngle(float degrees);
bool Approximately(float a, float b);

glm::vec3 Normalize(const glm::vec3& v);
glm::vec2 Normalize(const glm::vec2& v);
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

// Euler angles in degrees, applied z first, then x, then y (heading last).
glm::quat FromEuler(const glm::vec3& degrees);
// Euler angles in degrees, each in [0, 360).
glm::vec3 ToEuler(const glm::quat& rotation);
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
float Angle(const glm::quat& a, const glm::quat& b);
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

} // namespace engine::math
