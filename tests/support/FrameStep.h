// The fixed step of the headless host, for tests and benchmarks that step a world by hand.
#pragma once

namespace topple::test {

inline constexpr float kStep = 1.0f / 60.0f;

} // namespace topple::test
