// Frame, clone, scene-load and transform costs of the engine core, each beside the plain work it
// stands on.
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/support/CountingAllocator.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Shared by the frame benchmark and its virtual-call peer, so that their per-item times compare
// directly.
constexpr int kComponents = 1000;

// The memory barrier keeps the update from being compiled away. PlainDerived::Step has the same
// body, so the two benchmarks differ in how the call is reached, not in what it does.
class EmptyStep : public engine::Component {
public:
    void OnUpdate() override { benchmark::ClobberMemory(); }
};

// Gives each cloned or loaded object two plain fields and a handle to resolve. Tree writes Speed
// and Anchor but not Count, which therefore keeps its default.
class Payload : public engine::Component {
public:
    float Speed = 1.0f;
    int Count = 0;
    engine::Handle<engine::Transform> Anchor;
    static void Reflect(engine::TypeBuilder<Payload>& t) {
        t.Field(ENGINE_FIELD(Speed)).Field(ENGINE_FIELD(Count)).Field(ENGINE_FIELD(Anchor));
    }
};
// The registered name must match the "type" that Tree writes into its JSON.
ENGINE_REGISTER_COMPONENT(Payload, "BenchPayload");

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Step() = 0;
};
struct PlainDerived : PlainBase {
    void Step() override { benchmark::ClobberMemory(); }
};
struct OtherDerived : PlainBase {
    void Step() override {}
};

void BM_Frame_1000EmptyUpdates(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < kComponents; ++i) {
        world.CreateGameObject("o").AddComponent<EmptyStep>();
    }
    // One untimed step first, so that work done just once for new components stays out of the
    // figure.
    world.Step(1.0f / 60);
    for (auto _ : state) {
        world.Step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_Frame_1000EmptyUpdates);

void BM_Peer_1000VirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kComponents; ++i) {
        objects.push_back(std::make_unique<PlainDerived>());
    }
    // An object of a second type passes through the vector, which makes it harder for the compiler
    // to settle on one target for Step. The pop leaves exactly 1000 PlainDerived to time.
    objects.push_back(std::make_unique<OtherDerived>());
    objects.pop_back();
    for (auto _ : state) {
        // The loop must make real indirect calls, as the frame does, not an inlined guess.
        for (auto& object : objects) {
            PlainBase* target = object.get();
            benchmark::DoNotOptimize(target);
            target->Step();
        }
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_Peer_1000VirtualCalls);

// Each row is one object with nine children, so Tree(100) makes 10 rows, 100 objects, plus the
// root. The benchmarks divide by 100 or 500 and leave the root out. A count that is no multiple of
// ten is rounded down.
nlohmann::json Tree(int count) {
    // A root with rows of ten, each object carrying a payload that points at the root.
    nlohmann::json root = {{"name", "Root"}, {"id", "root"}, {"children", nlohmann::json::array()}};
    for (int row = 0; row < count / 10; ++row) {
        nlohmann::json line = {{"name", "Row"}, {"children", nlohmann::json::array()}};
        for (int i = 0; i < 9; ++i) {
            // nlohmann reads a brace list as an object when each entry is a pair starting with a
            // string, else as an array. So the position becomes an array, while the fields and the
            // reference inside Anchor become objects.
            line["children"].push_back(
                {{"name", "Item"},
                 {"position", {i, row, 0}},
                 {"components",
                  {{{"type", "BenchPayload"}, {"fields", {{"Speed", i}, {"Anchor", {{"ref", "root"}}}}}}}}});
        }
        root["children"].push_back(line);
    }
    return root;
}

// A throwaway content folder, removed by the destructor. The process id in its name keeps
// benchmark processes running side by side apart. Declare it before the world that reads it, so
// that it is destroyed after that world.
struct ContentFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("topple-bench-" + std::to_string(::getpid()));
    ContentFolder() {
        std::filesystem::create_directories(path / "resources");
        std::filesystem::create_directories(path / "scenes");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before a world opens them.
        std::ofstream(path / "resources" / "Tree100.json") << Tree(100).dump();
        std::ofstream(path / "scenes" / "Scene500.json")
            << nlohmann::json{{"objects", nlohmann::json::array({Tree(500)})}}.dump();
    }
    ~ContentFolder() { std::filesystem::remove_all(path); }
};

void BM_Clone_100ObjectTemplate(benchmark::State& state) {
    ContentFolder folder;
    engine::World world(engine::WorldSettings{.contentDir = folder.path});
    // Loaded once ahead of the loop, which keeps file reading and parsing out of the clone's time.
    engine::GameObject* tree = world.Resources().Load("Tree100");
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // The counter is read right before and after the clone, so removing the copy, done with
        // the clock paused, adds neither allocations nor time.
        const std::uint64_t before = topple::test::AllocationCount();
        engine::GameObject& copy = world.Clone(*tree);
        allocations += topple::test::AllocationCount() - before;
        state.PauseTiming();
        world.Destroy(copy);
        world.Step(0.0f);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 100);
    // For example, 250 allocations per clone would show as 2.5 per object.
    state.counters["allocs_per_object"] = static_cast<double>(allocations) / (state.iterations() * 100.0);
}
BENCHMARK(BM_Clone_100ObjectTemplate);

void BM_LoadScene_500Objects(benchmark::State& state) {
    ContentFolder folder;
    engine::World world(engine::WorldSettings{.contentDir = folder.path});
    // Read after the world is built, so its own allocations do not count; those of the loads do.
    const std::uint64_t before = topple::test::AllocationCount();
    for (auto _ : state) {
        world.LoadSceneNow("Scene500");
    }
    state.SetItemsProcessed(state.iterations() * 500);
    state.counters["allocs_per_object"] =
        static_cast<double>(topple::test::AllocationCount() - before) / (state.iterations() * 500.0);
}
BENCHMARK(BM_LoadScene_500Objects);

void BM_Peer_Parse500ObjectJson(benchmark::State& state) {
    const std::string text = nlohmann::json{{"objects", nlohmann::json::array({Tree(500)})}}.dump();
    const std::uint64_t before = topple::test::AllocationCount();
    for (auto _ : state) {
        // The text is already in memory, so no disk access is timed, but freeing the parsed
        // document is, since the temporary dies within the iteration.
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    }
    state.SetItemsProcessed(state.iterations() * 500);
    state.counters["allocs_per_object"] =
        static_cast<double>(topple::test::AllocationCount() - before) / (state.iterations() * 500.0);
}
BENCHMARK(BM_Peer_Parse500ObjectJson);

// Local placement of node i in the transform figures, shared with the uncached peer.
glm::vec3 NodePosition(int i) {
    return {0.1f * static_cast<float>(i % 7), 1.0f, 0.2f};
}
// angleAxis expects a unit axis, hence the normalize. The angle is in radians: node 100 turns by
// 1.
glm::quat NodeRotation(int i) {
    return glm::angleAxis(0.01f * static_cast<float>(i), glm::normalize(glm::vec3(1, 2, 3)));
}
// Scales run from 1 to 1.004, so even multiplied down a chain of 25 nodes they grow by only about
// 5 percent.
glm::vec3 NodeScale(int i) {
    return glm::vec3(1.0f + 0.001f * static_cast<float>(i % 5));
}

// Parent of node i in a 500-node tree: 20 branches of 25 nodes each below node 0.
int TreeParent(int i) {
    // Nodes 1 to 25 form one chain below node 0, node 26 starts the next because 26 % 25 is 1, and
    // node 27 hangs below 26. The long chains are what make recomputing up to the root expensive.
    return i == 0 ? -1 : (i % 25 == 1 ? 0 : i - 1);
}
// Parent of node i in a 101-node subtree: node 0 with 10 children, each with 9 children.
int SubtreeParent(int i) {
    // Nodes 11 to 19 get parent 1 and nodes 20 to 28 parent 2; the last, node 100, gets 1 + 89 / 9
    // = 10.
    return i == 0 ? -1 : (i <= 10 ? 0 : 1 + (i - 11) / 9);
}

// parentOf must return a lower index than the one it is given, because the parent is looked up
// among the nodes already made. A negative result hangs the node below `top`. Pointers come back
// in index order, so nodes[0] is the root that the setter benchmarks move.
std::vector<engine::Transform*> BuildTree(engine::World& world, int count, int (*parentOf)(int),
                                          engine::Transform* top) {
    std::vector<engine::Transform*> nodes;
    for (int i = 0; i < count; ++i) {
        const int parent = parentOf(i);
        engine::Transform& t =
            world.CreateGameObject("n", parent < 0 ? top : nodes[static_cast<std::size_t>(parent)])
                .GetTransform();
        t.SetLocalPosition(NodePosition(i));
        t.SetLocalRotation(NodeRotation(i));
        t.SetLocalScale(NodeScale(i));
        nodes.push_back(&t);
    }
    return nodes;
}

// The peer: the same tree as plain structs, each world placement recomputed up to the root.
struct PlainNode {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
    const PlainNode* parent;
};

// Scaling the rotation's columns and putting the position in the fourth gives translation *
// rotation * scale. The recursion then multiplies in each parent: node 25 of the 500-node tree
// takes 26 matrices.
glm::mat4 PlainWorld(const PlainNode& node) {
    const glm::mat3 r = glm::mat3_cast(node.rotation);
    const glm::mat4 local(glm::vec4(r[0] * node.scale.x, 0.0f), glm::vec4(r[1] * node.scale.y, 0.0f),
                          glm::vec4(r[2] * node.scale.z, 0.0f), glm::vec4(node.position, 1.0f));
    return node.parent != nullptr ? PlainWorld(*node.parent) * local : local;
}

std::vector<PlainNode> BuildPlainTree(int count, int (*parentOf)(int)) {
    // Sized up front because the nodes point at each other: a vector that grew would move them and
    // leave the parent pointers dangling. Returning it by value keeps the same buffer.
    std::vector<PlainNode> nodes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int parent = parentOf(i);
        nodes[static_cast<std::size_t>(i)] = {NodePosition(i), NodeRotation(i), NodeScale(i),
                                              parent < 0 ? nullptr
                                                         : &nodes[static_cast<std::size_t>(parent)]};
    }
    return nodes;
}

void BM_Transform_Read500UnchangedPositions(benchmark::State& state) {
    engine::World world;
    const auto nodes = BuildTree(world, 500, TreeParent, nullptr);
    // No setter runs in the loop, so from the second pass on each read meets a tree that has
    // already been read.
    for (auto _ : state) {
        for (const engine::Transform* t : nodes) {
            benchmark::DoNotOptimize(t->Position());
        }
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Transform_Read500UnchangedPositions);

void BM_Peer_Recompute500Positions(benchmark::State& state) {
    const auto nodes = BuildPlainTree(500, TreeParent);
    for (auto _ : state) {
        for (const PlainNode& node : nodes) {
            benchmark::DoNotOptimize(glm::vec3(PlainWorld(node)[3]));
        }
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Peer_Recompute500Positions);

// A setter on a node three levels down whose subtree holds 100 more nodes, then every position
// of the subtree read back: the mark of all 101 nodes and their rebuild.
void BM_Transform_SetThenRead101Subtree(benchmark::State& state) {
    engine::World world;
    engine::Transform& a = world.CreateGameObject("a").GetTransform();
    engine::Transform& b = world.CreateGameObject("b", &a).GetTransform();
    const auto nodes = BuildTree(world, 101, SubtreeParent, &b);
    float x = 0.0f;
    for (auto _ : state) {
        // Moving the subtree's root affects the world position of all the nodes read below.
        nodes[0]->SetLocalPosition({x += 0.001f, 0, 0});
        for (const engine::Transform* t : nodes) {
            benchmark::DoNotOptimize(t->Position());
        }
    }
    state.SetItemsProcessed(state.iterations() * 101);
}
BENCHMARK(BM_Transform_SetThenRead101Subtree);

void BM_Peer_SetThenRecompute101Subtree(benchmark::State& state) {
    // Two identity nodes take the place of `a` and `b` in the benchmark above, so the depths
    // match: a leaf such as node 11 goes through nodes 1 and 0 and both of these, five matrices in
    // all.
    std::vector<PlainNode> top = {{glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1), nullptr},
                                  {glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1), nullptr}};
    // Linked after the vector is filled, when its elements have their final addresses.
    top[1].parent = &top[0];
    auto nodes = BuildPlainTree(101, SubtreeParent);
    nodes[0].parent = &top[1];
    float x = 0.0f;
    for (auto _ : state) {
        nodes[0].position = {x += 0.001f, 0, 0};
        // Makes the compiler treat memory as changed, so the positions are recomputed from the new
        // value.
        benchmark::ClobberMemory();
        for (const PlainNode& node : nodes) {
            benchmark::DoNotOptimize(glm::vec3(PlainWorld(node)[3]));
        }
    }
    state.SetItemsProcessed(state.iterations() * 101);
}
BENCHMARK(BM_Peer_SetThenRecompute101Subtree);

// Setters with nothing read between them: the subtree is dirty already, so the mark stops at once.
void BM_Transform_SetOnDirty101Subtree(benchmark::State& state) {
    engine::World world;
    engine::Transform& a = world.CreateGameObject("a").GetTransform();
    const auto nodes = BuildTree(world, 101, SubtreeParent, &a);
    float x = 0.0f;
    // No item count is set here, so the figure is the time of one setter call, not a share per
    // node.
    for (auto _ : state) {
        nodes[0]->SetLocalPosition({x += 0.001f, 0, 0});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Transform_SetOnDirty101Subtree);

// The same subtree read with nothing changed, to set the figure above against.
void BM_Transform_Read101UnchangedSubtree(benchmark::State& state) {
    // The same two parents and subtree as in BM_Transform_SetThenRead101Subtree, so the gap
    // between the two figures is the cost of the setter, the mark and the rebuild.
    engine::World world;
    engine::Transform& a = world.CreateGameObject("a").GetTransform();
    engine::Transform& b = world.CreateGameObject("b", &a).GetTransform();
    const auto nodes = BuildTree(world, 101, SubtreeParent, &b);
    for (auto _ : state) {
        for (const engine::Transform* t : nodes) {
            benchmark::DoNotOptimize(t->Position());
        }
    }
    state.SetItemsProcessed(state.iterations() * 101);
}
BENCHMARK(BM_Transform_Read101UnchangedSubtree);

} // namespace
