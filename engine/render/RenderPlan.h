// One frame's drawing, worked out without GL: for every camera, its clear, its batches of
// same-mesh instances, its shadow blobs and its line ribbons. The buffers are kept from frame to
// frame, so planning a frame allocates nothing once they have grown, and so is the order of the
// world's drawn mesh renderers, sorted again only when the set or a renderer's batch changes.
#pragma once

#include "engine/core/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class World;
class MeshRenderer;
class LineRenderer;
class DirectionalLight;

struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 edgeColor{0.0f};
    glm::vec4 params{0.0f}; // x: gradient, y: lit, z: the mesh's lowest y, w: 1 over its height
};

struct ShadowInstance {
    glm::mat4 model{1.0f}; // maps the square -1..1 in x and z onto the surface
    glm::vec4 shade{0.0f}; // x: opacity at the middle
};

struct LineVertex {
    glm::vec3 position{0.0f};
    glm::vec4 color{1.0f};
};

// Instances [first, first + count) of one mesh with one texture.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    int texture = 0; // index into RenderPlan::textures; 0 is none
    bool transparent = false;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

struct CameraPass {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    CameraClear clear = CameraClear::Sky;
    Color background;
    Color sky;
    glm::vec3 eye{0.0f};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
    std::uint32_t firstBatch = 0;
    std::uint32_t batchCount = 0;
    std::uint32_t firstShadow = 0;
    std::uint32_t shadowCount = 0;
    std::uint32_t firstLineVertex = 0;
    std::uint32_t lineVertexCount = 0;
};

struct SceneLight {
    glm::vec3 toLight{0.0f, 1.0f, 0.0f};
    glm::vec3 color{0.45f};
    glm::vec3 ambient{0.66f};
    float shadowStrength = 0.4f;
};

class RenderPlan {
public:
    std::vector<CameraPass> passes;
    std::vector<MeshBatch> batches;
    std::vector<MeshInstance> instances;
    std::vector<ShadowInstance> shadows;
    std::vector<LineVertex> lineVertices;
    SceneLight light;
    // Texture paths by index; index 0 is the empty path (no texture). Kept across frames.
    std::vector<std::string> textures{std::string()};

    // Plans the frame of every live camera, in rising depth, for a picture of `aspect`.
    void Build(const World& world, float aspect);
    // The draw calls the plan takes, before any overlay.
    int DrawCalls() const;

private:
    // A drawn renderer in batch order: same-mesh, same-texture runs, opaque before transparent, and
    // in creation order within a run.
    struct Entry {
        MeshRenderer* renderer = nullptr;
        const Mesh* mesh = nullptr;
        // The renderer's place among the world's components, which is their creation order.
        std::uint64_t created = 0;
        int texture = 0;
        bool transparent = false;
        // The mesh's lowest y and 1 over its height, for the gradient.
        glm::vec2 heightRange{0.0f};
    };
    static bool SameBatch(const Entry& a, const Entry& b);
    // Sorts the world's drawn renderers again when the set or a member's batch has changed.
    void Order(const World& world);
    void PlanCamera(const Camera& camera, float aspect);
    void PlanMeshes(const Camera& camera, CameraPass& pass);
    void PlanShadows(const Camera& camera, CameraPass& pass);
    void PlanLines(const Camera& camera, CameraPass& pass);
    int TextureIndex(const std::string& path);

    std::vector<Camera*> m_cameras;
    std::vector<LineRenderer*> m_lines;
    std::vector<DirectionalLight*> m_lights;
    std::vector<Entry> m_entries;
    // The shadow casters among them in creation order, the order shadows are laid in.
    std::vector<const MeshRenderer*> m_casters;
    // Which set, at which change, the order was made from.
    std::uint64_t m_setSerial = 0;
    std::uint64_t m_setChanges = 0;
    std::vector<glm::vec3> m_points;
    std::vector<glm::vec3> m_sides;
};

} // namespace engine
