/*
 * Builds meshes from descriptions and checks their geometry on the CPU: size, centring, winding,
 * unit normals and the edge value of a page's vertices. One table of shapes drives the geometry
 * loop, so a shape is covered by adding a row with its description and extent. The remaining tests
 * cover the library, which returns the same mesh for equal descriptions, and the reading of
 * description files, which yields a description or an error text.
 */
#include "engine/render/Mesh.h"
#include "engine/core/Log.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace {

using engine::Mesh;
using engine::MeshDesc;
using engine::MeshShape;

struct ShapeCase {
    const char* name;
    MeshDesc desc;
    glm::vec3 extent; // the bounding box's size
};

// The extent equals the size asked for, except for the spikes. Their two cells of 0.5 across x
// give 1 - 0.4 * 0.5 = 0.8, their three cells of 1/3 along y give 1 - 0.4 / 3, about 0.867, and z
// keeps its full 1.1.
const ShapeCase kShapes[] = {
    {"Box", {MeshShape::Box, {2, 1, 3}}, {2, 1, 3}},
    {"RoundedBox", {MeshShape::RoundedBox, {2, 1, 3}, 0.3f}, {2, 1, 3}},
    {"Plane", {MeshShape::Plane, {4, 0, 2}}, {4, 0, 2}},
    {"Cylinder", {MeshShape::Cylinder, {1, 2, 1}}, {1, 2, 1}},
    {"Sphere", {MeshShape::Sphere, {1, 1, 1}}, {1, 1, 1}},
    {"Capsule", {MeshShape::Capsule, {0.6f, 2, 0.6f}}, {0.6f, 2, 0.6f}},
    {"Cone", {MeshShape::Cone, {1, 1.5f, 1}}, {1, 1.5f, 1}},
    {"Page", {MeshShape::Page, {4, 0.08f, 5}}, {4, 0.08f, 5}},
    {"FacetedSphere", {MeshShape::Sphere, {1, 2, 1}, 0, 8, true}, {1, 2, 1}},
    {"CoarseCylinder", {MeshShape::Cylinder, {1, 1, 1}, 0, 4}, {1, 1, 1}},
    // Two across and three along: the outer bases stop 40 % of a cell short of the edges.
    {"Spikes", {MeshShape::Spikes, {1, 1, 1.1f}, 0, 2, false, 3}, {0.8f, 1.0f - 0.4f / 3, 1.1f}},
};

// Every shape fills its box, centred on the origin, and every triangle faces out: its winding
// agrees with the normals of its corners. Broken windings would be culled away when drawn.
TEST(Mesh, ShapesFillTheirSizeAndFaceOutwards) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Mesh> mesh = Mesh::Build(c.desc);
        ASSERT_GT(mesh->TriangleCount(), 0u);
        const engine::Bounds& bounds = mesh->GetBounds();
        EXPECT_TRUE(glm::all(glm::epsilonEqual(bounds.Size(), c.extent, 1e-3f)))
            << bounds.Size().x << " " << bounds.Size().y << " " << bounds.Size().z;
        EXPECT_TRUE(glm::all(glm::epsilonEqual(bounds.Center(), glm::vec3(0.0f), 1e-3f)));
        int facingIn = 0;
        for (std::size_t i = 0; i < mesh->Indices().size(); i += 3) {
            // Reading through at() makes an index past the last vertex throw, which fails the test
            // instead of reading foreign memory.
            const auto& a = mesh->Vertices().at(mesh->Indices()[i]);
            const auto& b = mesh->Vertices().at(mesh->Indices()[i + 1]);
            const auto& v = mesh->Vertices().at(mesh->Indices()[i + 2]);
            // The cross product points to the side from which the corners run counterclockwise,
            // and its length is twice the triangle's area. Near zero area its direction is mere
            // rounding, so such triangles are left out before the sign is compared with the summed
            // normals.
            const glm::vec3 cross = glm::cross(b.position - a.position, v.position - a.position);
            if (glm::length(cross) < 1e-7f) {
                continue; // a sliver at a pole
            }
            if (glm::dot(cross, a.normal + b.normal + v.normal) <= 0.0f) {
                ++facingIn;
            }
        }
        // The triangles are counted and checked once, so a shape wound the wrong way gives one
        // failure with a number instead of one for each triangle.
        EXPECT_EQ(facingIn, 0);
        for (const auto& vertex : mesh->Vertices()) {
            ASSERT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
        }
    }
}

TEST(Mesh, APageHasPaperInsideAndEdgeColourOnItsRimAndSides) {
    // Half of this size gives the limits used below: 2 along x, 0.04 along y and 2.5 along z.
    const std::unique_ptr<Mesh> page = Mesh::Build({MeshShape::Page, {4, 0.08f, 5}});
    int paper = 0;
    int edge = 0;
    for (const auto& vertex : page->Vertices()) {
        // Exactly 0 marks paper; a vertex with any other value counts as edge.
        if (vertex.edge == 0.0f) {
            ++paper;
            // Paper lies on the flat faces only, inside the rim.
            EXPECT_NEAR(std::abs(vertex.position.y), 0.04f, 1e-5f);
            EXPECT_LT(std::abs(vertex.position.x), 2.0f - 0.05f);
        } else {
            ++edge;
            // A normal that points mostly sideways belongs to a side face, so the vertex must lie
            // near the outline in x or in z. At x = 2, z = 0 the larger fraction is max(1, 0) = 1.
            // Edge vertices on the flat faces are only counted.
            if (std::abs(vertex.normal.y) < 0.5f) {
                EXPECT_NEAR(std::max(std::abs(vertex.position.x) / 2.0f, std::abs(vertex.position.z) / 2.5f),
                            1.0f, 0.05f);
            }
        }
    }
    // Without these two counts a page with one kind of vertex missing would pass, since the checks
    // in the loop would not run for it.
    EXPECT_GT(paper, 0);
    EXPECT_GT(edge, 0);
}

TEST(Mesh, TheLibrarySharesOneMeshPerDescription) {
    const MeshDesc cone{MeshShape::Cone, {1, 2, 1}};
    // Addresses are compared, not contents: two equal meshes built separately would fail here.
    EXPECT_EQ(engine::MeshLibrary::Get(cone).get(), engine::MeshLibrary::Get(cone).get());
    MeshDesc taller = cone;
    taller.size.y = 3;
    EXPECT_NE(engine::MeshLibrary::Get(cone).get(), engine::MeshLibrary::Get(taller).get());
}

TEST(Mesh, DescriptionFilesAreReadOrRefusedWithTheReason) {
    topple::test::TempFolder folder;
    struct Case {
        const char* text;
        const char* error; // empty: accepted
    };
    // Each error is a fragment looked for inside the message, not the whole of it. An accepted row
    // is checked against the fixed values below, so another one would have to describe the same
    // cone of size 1, 2, 3 with 9 segments.
    const Case cases[] = {
        {R"({"shape": "Cone", "size": [1, 2, 3], "segments": 9, "faceted": true})", ""},
        {R"({"shape": "Teapot"})", "\"shape\": \"Teapot\" is not a value of MeshShape"},
        {R"({"size": [1, 1, 1]})", "expected an object with a \"shape\""},
        {R"({"shape": "Box", "size": [1, -1, 1]})", "sizes must be finite and not negative"},
        {R"({"shape": "Box", "size": "big"})", "\"size\": expected"},
        {R"({"shape": )", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto desc = engine::LoadMeshDesc(folder.Write("mesh.json", c.text), error);
        if (std::string(c.error).empty()) {
            ASSERT_TRUE(desc.has_value()) << error;
            EXPECT_EQ(desc->shape, MeshShape::Cone);
            EXPECT_EQ(desc->size, glm::vec3(1, 2, 3));
            EXPECT_EQ(desc->segments, 9);
            EXPECT_TRUE(desc->faceted);
        } else {
            EXPECT_FALSE(desc.has_value());
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    std::string error;
    // The folder itself is passed as the path: it exists but cannot be read as a description.
    EXPECT_FALSE(engine::LoadMeshDesc(folder.Path(), error).has_value());
    EXPECT_NE(error.find("not a file"), std::string::npos);
}

} // namespace
