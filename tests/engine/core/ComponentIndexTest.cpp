// The per-type index behind finds and World::Each: bases, order, filters, joining and leaving.
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using engine::ComponentFilter;
using engine::GameObject;
using engine::World;
using Names = std::vector<std::string>;

// An interface outside the component classes. Its virtual destructor makes it polymorphic, which
// the dynamic_cast in NamesOf needs.
class Marked {
public:
    virtual ~Marked() = default;
};
// Not registered itself; it is used only as a base to query by.
class IndexShape : public engine::Component {};
class Round : public IndexShape, public Marked {};
ENGINE_REGISTER_COMPONENT(Round, "IndexRound");
class Square : public IndexShape {};
ENGINE_REGISTER_COMPONENT(Square, "IndexSquare");

// Lists the owners' names in walk order, so an object with two matching components appears twice.
// T may be an interface such as Marked, hence the cast across to Component, which throws if the
// found object is not one.
template <class T>
Names NamesOf(const World& world, ComponentFilter filter = ComponentFilter::Active) {
    Names names;
    for (T* found : world.Each<T>(filter)) {
        names.push_back(dynamic_cast<engine::Component&>(*found).GetGameObject().Name());
    }
    return names;
}

// root{Round} -> a{Square} -> a1{Round, Square}; root -> b{Square}
struct Tree {
    explicit Tree(World& world)
        : root(world.CreateGameObject("root")), a(world.CreateGameObject("a", &root.GetTransform())),
          a1(world.CreateGameObject("a1", &a.GetTransform())),
          b(world.CreateGameObject("b", &root.GetTransform())) {
        // Added bottom-up: the order is the objects' creation, not the adds'.
        b.AddComponent<Square>();
        a1.AddComponent<Round>();
        a1.AddComponent<Square>();
        a.AddComponent<Square>();
        root.AddComponent<Round>();
    }
    // Parents are declared before their children because members are initialized in this order,
    // and a1 and b need the transforms of a and root.
    GameObject& root;
    GameObject& a;
    GameObject& a1;
    GameObject& b;
};

TEST(ComponentIndex, BasesAndInterfacesInTreeOrderWhetherBuiltBeforeOrAfterTheScene) {
    // In the first pass the queries run on an empty world and the components join afterwards; in
    // the second the first query meets a finished scene. Both must give the same lists.
    for (bool queryFirst : {true, false}) {
        World world;
        if (queryFirst) {
            EXPECT_EQ(world.FindFirst<IndexShape>(), nullptr);
            EXPECT_TRUE(NamesOf<Marked>(world).empty());
        }
        Tree tree(world);
        // a1 appears twice, for its Round and its Square.
        EXPECT_EQ(NamesOf<IndexShape>(world), (Names{"root", "a", "a1", "a1", "b"})) << queryFirst;
        EXPECT_EQ(NamesOf<Marked>(world), (Names{"root", "a1"})) << queryFirst;
        EXPECT_EQ(NamesOf<Square>(world), (Names{"a", "a1", "b"})) << queryFirst;
        EXPECT_EQ(world.FindFirst<IndexShape>(), tree.root.GetComponent<Round>());
        // Each of the four objects has a Transform without one being added.
        EXPECT_EQ(world.FindAll<engine::Transform>().size(), 4u);
    }
}

TEST(ComponentIndex, FiltersByActivityAndEnabledFlag) {
    World world;
    Tree tree(world);
    // Switching off a also takes a1 out, as its child. b stays active with a disabled Square, so
    // Active still finds it and ActiveAndEnabled finds nothing.
    tree.a.SetActive(false);
    tree.b.GetComponent<Square>()->SetEnabled(false);
    EXPECT_EQ(NamesOf<Square>(world, ComponentFilter::All), (Names{"a", "a1", "b"}));
    EXPECT_EQ(NamesOf<Square>(world, ComponentFilter::Active), (Names{"b"}));
    EXPECT_TRUE(NamesOf<Square>(world, ComponentFilter::ActiveAndEnabled).empty());
    // The flag includes inactive objects; without it, as in the next line, a and a1 are passed
    // over.
    EXPECT_EQ(world.FindAll<Square>(true).size(), 3u);
    EXPECT_EQ(world.FindFirst<Square>(), tree.b.GetComponent<Square>());
}

TEST(ComponentIndex, ComponentsLeaveWhenDestroyedAndMovedObjectsKeepTheirPlace) {
    World world;
    Tree tree(world);
    // The result is not needed: the query makes sure the type is already indexed, so the rest
    // tests updates to the index.
    NamesOf<IndexShape>(world);
    world.Destroy(*tree.a1.GetComponent<Round>());
    world.Destroy(tree.b);
    // Marked components stay until the end of the frame.
    EXPECT_EQ(NamesOf<IndexShape>(world).size(), 5u);
    world.Step(1.0f / 60);
    // Gone are the Round of a1 and the Square of b; a1 stays in the list through its Square.
    EXPECT_EQ(NamesOf<IndexShape>(world), (Names{"root", "a", "a1"}));
    GameObject& c = world.CreateGameObject("c");
    c.AddComponent<Square>();
    // a and a1 now hang below c, which was created after them, yet they keep their place before
    // it.
    tree.a.GetTransform().SetParent(&c.GetTransform());
    tree.root.AddComponent<Square>();
    EXPECT_EQ(NamesOf<IndexShape>(world), (Names{"root", "root", "a", "a1", "c"}));
}

TEST(ComponentIndex, TemplatesAreLeftOutAndTheirClonesJoin) {
    World world;
    Tree tree(world);
    engine::RemapTable remap;
    GameObject& original = world.CopyDetached(tree.a, true, remap);
    // Takes the whole tree with it, so the detached copy is what remains, and even the All filter
    // must not list it.
    world.Destroy(tree.root);
    world.Step(1.0f / 60);
    EXPECT_TRUE(NamesOf<IndexShape>(world, ComponentFilter::All).empty());
    world.Clone(original);
    EXPECT_EQ(NamesOf<IndexShape>(world), (Names{"a", "a1", "a1"}));
}

// Each N is a type of its own, which gives the index many types from one definition.
template <int N>
class Numbered : public engine::Component {};
// Runs one query for each N and counts the types that have an instance; an empty sequence gives 0.
template <int... N>
int QueryEach(const World& world, std::integer_sequence<int, N...>) {
    return (0 + ... + (world.FindFirst<Numbered<N>>() != nullptr ? 1 : 0));
}

TEST(ComponentIndex, ManyQueriedTypesEachKeepTheirOwn) {
    World world;
    constexpr auto kTypes = std::make_integer_sequence<int, 70>();
    // Asks for all 70 types, 0 to 69, while none has an instance, so the components added below
    // join types that were already queried.
    EXPECT_EQ(QueryEach(world, kTypes), 0);
    // One type among the first buckets, one past those the joining step keeps a mask for.
    GameObject& object = world.CreateGameObject("o");
    auto& early = object.AddComponent<Numbered<3>>();
    auto& late = object.AddComponent<Numbered<68>>();
    EXPECT_EQ(QueryEach(world, kTypes), 2);
    EXPECT_EQ(world.FindFirst<Numbered<3>>(), &early);
    EXPECT_EQ(world.FindFirst<Numbered<68>>(), &late);
}

#ifndef NDEBUG
// Compiled only without NDEBUG, since the check that ends the process is expected in debug builds
// alone.
TEST(ComponentIndex, AWalkStopsWhenItsTypeChangesUnderIt) {
    // This style runs the test binary again for the child process instead of going on from a bare
    // fork, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    World world;
    Tree tree(world);
    auto addDuringWalk = [&] {
        for (Square* square : world.Each<Square>()) {
            square->GetGameObject().AddComponent<Square>();
        }
    };
    EXPECT_DEATH(addDuringWalk(), "components of Square changed");
}
#endif

} // namespace
