// Triangle meshes in memory: vertices with normals, texture coordinates and an edge weight, and
// the procedural shapes the game is drawn with.
#pragma once

#include "engine/core/ResourceStamp.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    // 0 takes the surface colour, 1 the edge colour (a page's rim and sides).
    float edge = 0.0f;
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

enum class MeshShape { Box, RoundedBox, Plane, Cylinder, Sphere, Capsule, Cone, Page, Spikes };

// What a procedural mesh is made from. `size` is the full extent along each axis (a plane lies in
// x and z, facing +y); shapes stand upright along y, centred on the origin. `radius` rounds the
// corners of a rounded box or a page (0 or less: the shape's own default); `segments` sets how many
// facets go round a curve (0: the shape's default). `faceted` gives every triangle its own flat
// normal, for a cut-gem look. Spikes are a field of four-sided spikes on a board's two faces:
// `segments` across x by `rows` along y (at most 32 each), every one pointing both ways along z
// from the plane z = 0, its tips at +-size.z / 2, its base filling 60 % of its cell, corners on
// the cell's axes; drawn through a board, they stand out of both its faces as one mesh.
struct MeshDesc {
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};
    float radius = 0.0f;
    int segments = 0;
    bool faceted = false;
    int rows = 0;
    friend bool operator==(const MeshDesc&, const MeshDesc&) = default;
};

class Mesh {
public:
    // Unique in the run, and new for a copy; the renderer keys its GPU copies by it.
    std::uint64_t Id() const { return m_stamp.Serial(); }
    // The renderer's GPU copies are kept by it; every change below bumps its version.
    const ResourceStamp& Stamp() const { return m_stamp; }
    const std::vector<Vertex>& Vertices() const { return m_vertices; }
    const std::vector<std::uint16_t>& Indices() const { return m_indices; }
    const Bounds& GetBounds() const { return m_bounds; }
    std::size_t TriangleCount() const { return m_indices.size() / 3; }

    // Triangles wind so that (b - a) x (c - a) points out of the shape.
    static std::unique_ptr<Mesh> Build(const MeshDesc& desc);

    // Appends a vertex and returns its index.
    std::uint16_t Add(const Vertex& vertex);
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
    // a, b, c, d go round counter-clockwise seen from the side the quad faces.
    void Quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d);
    void ComputeBounds();
    // Splits shared vertices so that every triangle is lit with its own flat normal.
    void Facet();

private:
    ResourceStamp m_stamp;
    std::vector<Vertex> m_vertices;
    std::vector<std::uint16_t> m_indices;
    Bounds m_bounds;
};

// Meshes shared by every renderer that asks for the same description.
class MeshLibrary {
public:
    static std::shared_ptr<const Mesh> Get(const MeshDesc& desc);
};

// Reads a mesh description file: {"shape": "Cone", "size": [x, y, z], "radius": r, "segments": n,
// "faceted": false, "rows": n}, every key but "shape" optional. Nothing, with the reason, when it cannot.
std::optional<MeshDesc> LoadMeshDesc(const std::filesystem::path& file, std::string& error);

} // namespace engine
