/*
 * Ties a mesh renderer to its world's MeshRendererSet and keeps its cached mesh in step with its
 * description. Enabling joins the set and disabling leaves it; in between, the setters call
 * BatchChanged when the mesh, texture, see-through state or shadow may have changed, so that
 * RenderPlan sorts its entries again. The plan reads the colour itself for every instance, so most
 * tints need no such notice.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRendererSet.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer, "MeshRenderer");

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("Mesh", &MeshRenderer::m_mesh)
        .Field("Size", &MeshRenderer::m_size)
        .NonNegative()
        .Field("Radius", &MeshRenderer::m_radius)
        .NonNegative()
        .Field("Segments", &MeshRenderer::m_segments)
        .NonNegative()
        .Field("Faceted", &MeshRenderer::m_faceted)
        .Field("Rows", &MeshRenderer::m_rows)
        .NonNegative()
        .Field("Color", &MeshRenderer::m_color)
        .Field("EdgeColor", &MeshRenderer::m_edgeColor)
        .Field("Texture", &MeshRenderer::m_texture)
        .Field("Gradient", &MeshRenderer::m_gradient)
        .Field("Lit", &MeshRenderer::m_lit)
        .Field("CastShadows", &MeshRenderer::m_castShadows);
}

void MeshRenderer::OnEnable() {
    MeshRendererSet::Of(GetGameObject().GetWorld()).Add(*this);
}

void MeshRenderer::OnDisable() {
    if (auto* set = GetGameObject().GetWorld().FindSystem<MeshRendererSet>()) {
        set->Remove(*this);
    }
}

void MeshRenderer::BatchChanged() {
    // Outside the set there is nobody to tell; joining it later counts as a change by itself.
    if (m_setSlot < 0) {
        return;
    }
    if (auto* set = GetGameObject().GetWorld().FindSystem<MeshRendererSet>()) {
        set->NoteChange();
    }
}

void MeshRenderer::SetMeshDesc(const MeshDesc& desc) {
    m_mesh = desc.shape;
    m_size = desc.size;
    m_radius = desc.radius;
    m_segments = desc.segments;
    m_faceted = desc.faceted;
    m_rows = desc.rows;
    BatchChanged();
}

void MeshRenderer::SetColor(const Color& color) {
    // Only crossing kOpaqueAlpha moves the renderer between opaque and transparent batches: alpha
    // 1 to 0.5 does, 0.5 to 0.3 does not, so a long fade does not cause a new sort every frame.
    const bool seeThrough = (color.a < kOpaqueAlpha) != (m_color.a < kOpaqueAlpha);
    m_color = color;
    if (seeThrough) {
        BatchChanged();
    }
}

void MeshRenderer::SetCastShadows(bool cast) {
    if (cast != m_castShadows) {
        m_castShadows = cast;
        BatchChanged();
    }
}

const Mesh& MeshRenderer::GetMesh() const {
    const MeshDesc desc = GetMeshDesc();
    // Comparing the whole description on each call means no setter has to drop the cached mesh.
    // The reference returned is held by m_builtMesh, which a later call replaces once the
    // description has changed.
    if (!m_builtMesh || !(m_builtFor == desc)) {
        m_builtMesh = MeshLibrary::Get(desc);
        m_builtFor = desc;
    }
    return *m_builtMesh;
}

void MeshRenderer::SetMaterial(const Material& material) {
    m_color = material.color;
    m_edgeColor = material.edgeColor;
    m_texture = material.texture;
    m_gradient = material.gradient;
    m_lit = material.lit;
    BatchChanged();
}

} // namespace engine
