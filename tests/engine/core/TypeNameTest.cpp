// The short type names objects go by in logs, state lines and the scene's type look-ups.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

namespace {

struct TypeNameOuter {
    struct Inner {};
};

template <class T>
struct TypeNameBox {};

} // namespace

namespace topple_type_name_test {
// Sits in a named namespace, while the types above are in an unnamed one, so both kinds of
// qualifier must be dropped.
struct Plain {};
} // namespace topple_type_name_test

TEST(TypeName, IsTheOwnNameWithoutNestingOrArguments) {
    struct LocalToTheTest {};
    // The struct in this block hides the outer one of the same name and is a different type.
    // Returning a pointer to its type_info is fine, because such objects live until the program
    // ends.
    const auto inABlock = [] {
        struct LocalToTheTest {};
        return &typeid(LocalToTheTest);
    }();
    const struct Case {
        const std::type_info& type;
        std::string expected;
    } cases[] = {
        {typeid(engine::Transform), "Transform"},
        {typeid(topple_type_name_test::Plain), "Plain"},
        {typeid(TypeNameOuter), "TypeNameOuter"},
        {typeid(TypeNameOuter::Inner), "Inner"},
        {typeid(TypeNameBox<TypeNameOuter::Inner>), "TypeNameBox"},
        {typeid(engine::Handle<engine::Transform>), "Handle"},
        {typeid(std::vector<int>), "vector"},
        {typeid(LocalToTheTest), "LocalToTheTest"},
        {*inABlock, "LocalToTheTest"},
    };
    // The raw name is printed on a mismatch, since it shows what had to be cut down.
    for (const Case& c : cases) {
        EXPECT_EQ(engine::SimpleTypeName(c.type), c.expected) << c.type.name();
    }
}
