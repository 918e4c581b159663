// A pool's get and recover make no heap allocation once the pool has its objects.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/Singleton.h"
#include "framework/pool/PoolManager.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using topple::test::AllocationsDuring;

// Warms up a pool of one object, then repeats get and recover 100 times under the allocation
// counter.
TEST(PoolAllocations, GetAndRecoverOnceWarm) {
    engine::LogCapture quiet;
    topple::test::TempFolder folder;
    folder.Write(
        "resources/Fx/SparkWithALongName.json",
        R"({"name": "Spark", "children": [{"name": "Glow"}, {"name": "Trail", "position": [0, 1, 0]}]})");
    engine::World world(engine::WorldSettings{.contentDir = folder.Path()});
    auto& pools = Zor::Singleton<Zor::Pool::PoolManager>::Instance();
    // Built outside the measurement. Its 21 characters exceed what libstdc++ stores inline, so a
    // copy made by the pool would show up as an allocation.
    const std::string name = "Fx/SparkWithALongName";
    pools.InitPool(name, 1);
    // One full cycle beforehand keeps any first-use work out of the count.
    pools.RecoverObject(*pools.GetObject(name));
    engine::GameObject* object = nullptr;
    const int allocations = AllocationsDuring([&] {
        for (int i = 0; i < 100; ++i) {
            object = pools.GetObject(name);
            // Returning the object each time keeps the pool at one; otherwise the next get would
            // have to clone.
            pools.RecoverObject(*object);
        }
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(pools.GetAllObjs(name).size(), 1u);
    EXPECT_FALSE(object->ActiveSelf());
}

} // namespace
