/*
 * Turns a world into flat arrays of passes, batches, instances, shadow blobs and line vertices.
 * Build empties these, brings the sorted entries up to date, settles the light and then plans the
 * cameras one after another; each pass records its slice of the shared arrays as a first index and
 * a count. Order has to run before the passes, which read m_entries and m_casters, and the light
 * has to be set before the shadows, which use its strength. The texture list is not cleared,
 * because entries kept from earlier frames hold indices into it.
 */
#include "engine/render/RenderPlan.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/LiveComponents.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshRendererSet.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Light from above, to the left and in front when no light is in the scene.
const glm::vec3 kDefaultToLight = glm::normalize(glm::vec3(-0.45f, 1.0f, -0.6f));
// How far a shadow blob reaches beyond the caster's outline.
constexpr float kShadowSpread = 1.7f;

glm::vec3 Rgb(const Color& color) {
    return {color.r, color.g, color.b};
}

} // namespace

void RenderPlan::Build(const World& world, float aspect) {
    passes.clear();
    batches.clear();
    instances.clear();
    shadows.clear();
    lineVertices.clear();

    CollectLive(world, m_cameras);
    // Equal depths fall back to the instance ID, so the order of the passes does not hang on the
    // order the cameras were collected in.
    std::sort(m_cameras.begin(), m_cameras.end(), [](const Camera* a, const Camera* b) {
        return a->Depth() != b->Depth() ? a->Depth() < b->Depth() : a->GetInstanceID() < b->GetInstanceID();
    });
    Order(world);
    CollectLive(world, m_lines);
    CollectLive(world, m_lights);

    // Starts from the defaults each frame, so a light that has gone leaves nothing behind. Of
    // several lights, only the first collected counts.
    light = SceneLight{};
    light.toLight = kDefaultToLight;
    if (!m_lights.empty()) {
        const DirectionalLight& sun = *m_lights.front();
        // Light travels along the forward axis, so the way to it is the opposite: forward (0, -1,
        // 0) gives toLight (0, 1, 0). If normalising yields zero, the default direction stands in.
        const glm::vec3 toward = -sun.GetTransform().Forward();
        light.toLight =
            math::Normalize(toward) == glm::vec3(0.0f) ? kDefaultToLight : math::Normalize(toward);
        light.color = Rgb(sun.GetColor()) * sun.Intensity();
        light.ambient = Rgb(sun.AmbientColor());
        light.shadowStrength = std::clamp(sun.ShadowStrength(), 0.0f, 1.0f);
    }
    for (const Camera* camera : m_cameras) {
        PlanCamera(*camera, aspect);
    }
}

int RenderPlan::DrawCalls() const {
    int calls = 0;
    for (const CameraPass& pass : passes) {
        // All blobs of a pass go in one call, and so do all its ribbons: a sky camera with 5
        // batches, some shadows and no lines takes 1 + 5 + 1 + 0 = 7.
        calls += (pass.clear == CameraClear::Sky ? 1 : 0) + static_cast<int>(pass.batchCount) +
                 (pass.shadowCount > 0 ? 1 : 0) + (pass.lineVertexCount > 0 ? 1 : 0);
    }
    return calls;
}

void RenderPlan::PlanCamera(const Camera& camera, float aspect) {
    CameraPass pass;
    pass.view = camera.ViewMatrix();
    pass.projection = camera.ProjectionMatrix(aspect);
    pass.viewProjection = pass.projection * pass.view;
    pass.clear = camera.ClearFlags();
    pass.background = camera.BackgroundColor();
    pass.sky = camera.SkyColor();
    pass.eye = camera.GetTransform().Position();
    pass.fogStart = camera.FogStart();
    pass.fogEnd = camera.FogEnd();
    PlanMeshes(camera, pass);
    PlanShadows(camera, pass);
    PlanLines(camera, pass);
    passes.push_back(pass);
}

int RenderPlan::TextureIndex(const std::string& path) {
    if (path.empty()) {
        return 0;
    }
    // Skips index 0, the empty path. A linear search will do, since it runs only when Order
    // rebuilds the entries.
    for (std::size_t i = 1; i < textures.size(); ++i) {
        if (textures[i] == path) {
            return static_cast<int>(i);
        }
    }
    textures.push_back(path);
    return static_cast<int>(textures.size() - 1);
}

// PlanMeshes compares neighbours only, so the sort in Order has to group by these same three
// values; one compared here but not sorted by would break runs into needless batches.
bool RenderPlan::SameBatch(const Entry& a, const Entry& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.transparent == b.transparent;
}

void RenderPlan::Order(const World& world) {
    const MeshRendererSet* set = world.FindSystem<MeshRendererSet>();
    if (set == nullptr) {
        m_entries.clear();
        m_casters.clear();
        // No set has serial 0, so the next one found is read afresh whatever its change count.
        m_setSerial = 0;
        return;
    }
    // Both numbers have to match, since the sets of two worlds can stand at the same change count.
    if (set->Serial() == m_setSerial && set->Changes() == m_setChanges) {
        return;
    }
    m_setSerial = set->Serial();
    m_setChanges = set->Changes();
    m_entries.clear();
    m_casters.clear();
    // Entries hold bare pointers to renderers and meshes. They stay usable between rebuilds only
    // because leaving the set or changing the mesh bumps the change count, which leads back here.
    for (MeshRenderer* renderer : set->Renderers()) {
        Entry& entry = m_entries.emplace_back();
        entry.renderer = renderer;
        entry.mesh = &renderer->GetMesh();
        entry.created = detail::IndexKey(*renderer);
        entry.texture = TextureIndex(renderer->Texture());
        entry.transparent = renderer->SeeThrough();
        const Bounds& bounds = entry.mesh->GetBounds();
        // A flat mesh gets 0 instead of a division by almost nothing. For a mesh from y = -1 to 1
        // the pair is (-1, 0.5), so that (y + 1) * 0.5 runs from 0 to 1.
        entry.heightRange = {bounds.min.y, bounds.Size().y > 1e-6f ? 1.0f / bounds.Size().y : 0.0f};
        if (renderer->CastShadows()) {
            m_casters.push_back(renderer);
        }
    }
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        if (a.transparent != b.transparent) {
            // The two differ here, so b being transparent means that a is opaque and goes first.
            return b.transparent;
        }
        if (a.mesh != b.mesh) {
            // Compares IDs, not addresses, so the order does not depend on where meshes lie in
            // memory.
            return a.mesh->Id() < b.mesh->Id();
        }
        return a.texture != b.texture ? a.texture < b.texture : a.created < b.created;
    });
    // The set fills gaps with its last member, so its own order shifts with removals and creation
    // order has to be restored.
    std::sort(m_casters.begin(), m_casters.end(), [](const MeshRenderer* a, const MeshRenderer* b) {
        return detail::IndexKey(*a) < detail::IndexKey(*b);
    });
}

void RenderPlan::PlanMeshes(const Camera& camera, CameraPass& pass) {
    pass.firstBatch = static_cast<std::uint32_t>(batches.size());
    // Starts empty for each camera, so a pass opens its own batch instead of growing the last one
    // of the pass before.
    const Entry* previous = nullptr;
    for (const Entry& entry : m_entries) {
        const MeshRenderer& renderer = *entry.renderer;
        if (!camera.Draws(renderer.GetGameObject().Layer())) {
            continue;
        }
        if (previous == nullptr || !SameBatch(entry, *previous)) {
            MeshBatch& batch = batches.emplace_back();
            batch.mesh = entry.mesh;
            batch.texture = entry.texture;
            batch.transparent = entry.transparent;
            batch.first = static_cast<std::uint32_t>(instances.size());
        }
        // Points to the last entry drawn, not the last one looked at, so a renderer this camera
        // skips does not split a run: drawn, skipped, drawn with equal keys is one batch of 2.
        previous = &entry;
        ++batches.back().count;
        // Placement and colours are read here for every frame and not kept in the entry, since
        // moving or tinting a renderer need not rebuild the order.
        instances.push_back(
            {renderer.GetTransform().LocalToWorldMatrix(), renderer.GetColor().ToVec4(),
             renderer.EdgeColor().ToVec4(),
             glm::vec4(std::clamp(renderer.Gradient(), 0.0f, 1.0f), renderer.Lit() ? 1.0f : 0.0f,
                       entry.heightRange.x, entry.heightRange.y)});
    }
    pass.batchCount = static_cast<std::uint32_t>(batches.size()) - pass.firstBatch;
}

void RenderPlan::PlanShadows(const Camera& camera, CameraPass& pass) {
    pass.firstShadow = static_cast<std::uint32_t>(shadows.size());
    for (const MeshRenderer* renderer : m_casters) {
        if (!camera.Draws(renderer->GetGameObject().Layer())) {
            continue;
        }
        const Transform& transform = renderer->GetTransform();
        const Transform* parent = transform.Parent();
        // The blob lies across the parent's up axis, so a caster on a tilting page keeps its shadow
        // on the page.
        glm::vec3 up(0, 1, 0);
        glm::vec3 across(1, 0, 0);
        if (parent != nullptr) {
            const glm::mat4& placement = parent->LocalToWorldMatrix();
            // Columns 1 and 0 are the parent's y and x axes in the world. Taking the part along up
            // out of x keeps the two perpendicular under a skewed parent: with up (0, 1, 0), x =
            // (1, 0.5, 0) becomes (1, 0, 0).
            up = math::Normalize(glm::vec3(placement[1]));
            across = glm::vec3(placement[0]);
            across = math::Normalize(across - up * glm::dot(across, up));
            // A parent axis that has collapsed leaves no plane to lay the blob on, so this caster
            // gets none.
            if (up == glm::vec3(0.0f) || across == glm::vec3(0.0f)) {
                continue;
            }
        }
        // Completes the frame: across (1, 0, 0) and up (0, 1, 0) give (0, 0, 1).
        const glm::vec3 along = glm::cross(across, up);

        // The caster's box in the world: its centre and its three half-edges.
        const Bounds& bounds = renderer->GetMesh().GetBounds();
        const glm::mat4& model = transform.LocalToWorldMatrix();
        const glm::vec3 half = bounds.Size() * 0.5f;
        const glm::vec3 edges[3] = {glm::vec3(model[0]) * half.x, glm::vec3(model[1]) * half.y,
                                    glm::vec3(model[2]) * half.z};
        const glm::vec3 centre = glm::vec3(model * glm::vec4(bounds.Center(), 1.0f));
        float height = 0.0f;
        float reachAcross = 0.0f;
        float reachAlong = 0.0f;
        // The absolute projections of the half-edges add up to the box's half-extent along each
        // axis. A unit cube turned 45 degrees about up reaches 0.354 + 0.354 = 0.707 across,
        // against 0.5 unturned.
        for (const glm::vec3& edge : edges) {
            height += std::fabs(glm::dot(edge, up));
            reachAcross += std::fabs(glm::dot(edge, across));
            reachAlong += std::fabs(glm::dot(edge, along));
        }
        // Steps from the centre down to the lowest level the box reaches. No surface is looked up:
        // the caster is taken to stand on it.
        const glm::vec3 foot = centre - up * height;
        ShadowInstance shadow;
        // The blob's square runs from -1 to 1, so half-extents serve directly as column lengths: a
        // reach of 0.5 becomes 0.85 to each side.
        shadow.model = glm::mat4(glm::vec4(across * reachAcross * kShadowSpread, 0.0f), glm::vec4(up, 0.0f),
                                 glm::vec4(along * reachAlong * kShadowSpread, 0.0f), glm::vec4(foot, 1.0f));
        // The shadow fades with its caster: strength 0.4 at alpha 0.5 gives 0.2.
        shadow.shade = {light.shadowStrength * renderer->GetColor().a, 0, 0, 0};
        shadows.push_back(shadow);
    }
    pass.shadowCount = static_cast<std::uint32_t>(shadows.size()) - pass.firstShadow;
}

void RenderPlan::PlanLines(const Camera& camera, CameraPass& pass) {
    pass.firstLineVertex = static_cast<std::uint32_t>(lineVertices.size());
    const glm::vec3 eye = camera.GetTransform().Position();
    for (const LineRenderer* line : m_lines) {
        const int count = line->PositionCount();
        // The negated comparison also skips a width that is not a number.
        if (count < 2 || !(line->Width() > 0.0f) || !camera.Draws(line->GetGameObject().Layer())) {
            continue;
        }
        // With two points, a closing segment would only retrace the first.
        const bool loop = line->Loop() && count >= 3;
        const glm::mat4 toWorld =
            line->UseWorldSpace() ? glm::mat4(1.0f) : line->GetTransform().LocalToWorldMatrix();
        m_points.clear();
        for (const glm::vec3& point : line->Positions()) {
            m_points.push_back(glm::vec3(toWorld * glm::vec4(point, 1.0f)));
        }
        // Each point's half-width offset, across both of its segments and facing the eye.
        m_sides.clear();
        const float half = line->Width() * 0.5f;
        for (int i = 0; i < count; ++i) {
            // An open line's end stands in for its missing neighbour, while a loop wraps round: of
            // 4 points, point 0 uses 0 and 1 when open, 3 and 1 when looped.
            const int before = i > 0 ? i - 1 : (loop ? count - 1 : 0);
            const int after = i + 1 < count ? i + 1 : (loop ? 0 : count - 1);
            const glm::vec3 tangent = math::Normalize(m_points[after] - m_points[before]);
            // Square to both the line and the direction to the eye, which is why ribbons are built
            // again for each camera.
            const glm::vec3 side = math::Normalize(glm::cross(tangent, eye - m_points[i]));
            m_sides.push_back(side * half);
        }
        const glm::vec4 color = line->GetColor().ToVec4();
        const int segments = loop ? count : count - 1;
        // Segments share the offsets of their common point, so the ribbon has no gap at a bend.
        // With six vertices each, 4 points give 18 when open and 24 when looped.
        for (int i = 0; i < segments; ++i) {
            const int j = (i + 1) % count;
            const glm::vec3 a0 = m_points[i] - m_sides[i];
            const glm::vec3 a1 = m_points[i] + m_sides[i];
            const glm::vec3 b0 = m_points[j] - m_sides[j];
            const glm::vec3 b1 = m_points[j] + m_sides[j];
            for (const glm::vec3& corner : {a0, a1, b1, a0, b1, b0}) {
                lineVertices.push_back({corner, color});
            }
        }
    }
    pass.lineVertexCount = static_cast<std::uint32_t>(lineVertices.size()) - pass.firstLineVertex;
}

} // namespace engine
