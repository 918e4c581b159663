// A gtest check that two points agree to a thousandth, naming what was compared.
#pragma once

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <string>

namespace topple::test {

inline void ExpectNear(const glm::vec2& actual, const glm::vec2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

} // namespace topple::test
