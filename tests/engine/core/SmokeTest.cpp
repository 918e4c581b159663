/*
 * Creates one named object in a fresh world and checks that it starts active in its hierarchy.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

TEST(World, CreatesObjects) {
    engine::World world;
    auto& object = world.CreateGameObject("a");
    EXPECT_TRUE(object.ActiveInHierarchy());
}
