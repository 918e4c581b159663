// Activation and type-index walks of the engine core, each beside the plain loop doing the same work.
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

class Switched : public engine::Component {
public:
    void OnEnable() override { benchmark::ClobberMemory(); }
    void OnDisable() override { benchmark::ClobberMemory(); }
};

class Marker : public engine::Component {};

// A root, three children and two grandchildren under each, one component on every object.
engine::GameObject& TenObjectTree(engine::World& world) {
    engine::GameObject& root = world.CreateGameObject("root");
    root.AddComponent<Switched>();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& child = world.CreateGameObject("child", &root.GetTransform());
        child.AddComponent<Switched>();
        for (int j = 0; j < 2; ++j) {
            world.CreateGameObject("grandchild", &child.GetTransform()).AddComponent<Switched>();
        }
    }
    return root;
}

void BM_Activation_10ObjectTree(benchmark::State& state) {
    engine::World world;
    engine::GameObject& root = TenObjectTree(world);
    world.Step(1.0f / 60);
    for (auto _ : state) {
        root.SetActive(false);
        root.SetActive(true);
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_Activation_10ObjectTree);

// The same walk over plain nodes: a flag per node and a virtual step per component.
struct PlainStep {
    virtual ~PlainStep() = default;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
};
struct PlainSwitched : PlainStep {
    void Enable() override { benchmark::ClobberMemory(); }
    void Disable() override { benchmark::ClobberMemory(); }
};
struct LifecycleNode {
    bool active = true;
    std::unique_ptr<PlainStep> step = std::make_unique<PlainSwitched>();
    std::vector<std::unique_ptr<LifecycleNode>> children;
};
void Switch(LifecycleNode& node, bool active) {
    node.active = active;
    PlainStep* step = node.step.get();
    benchmark::DoNotOptimize(step);
    active ? step->Enable() : step->Disable();
    for (auto& child : node.children) {
        Switch(*child, active);
    }
}

void BM_Peer_PlainActivationWalk(benchmark::State& state) {
    LifecycleNode root;
    for (int i = 0; i < 3; ++i) {
        auto& child = root.children.emplace_back(std::make_unique<LifecycleNode>());
        for (int j = 0; j < 2; ++j) {
            child->children.emplace_back(std::make_unique<LifecycleNode>());
        }
    }
    for (auto _ : state) {
        Switch(root, false);
        Switch(root, true);
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_Peer_PlainActivationWalk);

// 1,000 objects in rows of ten, every tenth one carrying a marker.
void MarkedScene(engine::World& world) {
    for (int row = 0; row < 100; ++row) {
        engine::GameObject& line = world.CreateGameObject("row");
        for (int i = 0; i < 9; ++i) {
            engine::GameObject& item = world.CreateGameObject("item", &line.GetTransform());
            if (i == 4) {
                item.AddComponent<Marker>();
            }
        }
    }
}

void BM_Each_100MarkersAmong1000Objects(benchmark::State& state) {
    engine::World world;
    MarkedScene(world);
    for (auto _ : state) {
        for (Marker* marker : world.Each<Marker>(engine::ComponentFilter::ActiveAndEnabled)) {
            benchmark::DoNotOptimize(marker);
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Each_100MarkersAmong1000Objects);

// What finds did before the index: a walk of the whole tree with a cast per component.
void BM_Peer_TreeWalkWithCasts(benchmark::State& state) {
    engine::World world;
    MarkedScene(world);
    for (auto _ : state) {
        for (engine::GameObject* root : world.RootObjects()) {
            for (Marker* marker : root->GetComponentsInChildren<Marker>()) {
                benchmark::DoNotOptimize(marker);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Peer_TreeWalkWithCasts);

} // namespace
