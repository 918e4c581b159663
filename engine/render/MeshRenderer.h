// Draws one procedural mesh at its object's placement with a simple material, optionally with a
// soft round shadow on the surface under it. While it is live it is in its world's MeshRendererSet,
// which hears of every change of how it is batched; its fields change only through its setters once
// it is live.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>

namespace engine {

class MeshRenderer final : public Component {
public:
    MeshDesc GetMeshDesc() const { return {m_mesh, m_size, m_radius, m_segments, m_faceted, m_rows}; }
    void SetMeshDesc(const MeshDesc& desc);
    // The shared mesh of the current description, built the first time it is asked for.
    const Mesh& GetMesh() const;

    Material GetMaterial() const { return {m_color, m_edgeColor, m_texture, m_gradient, m_lit}; }
    void SetMaterial(const Material& material);
    // Below this alpha a colour draws see-through, after everything opaque.
    static constexpr float kOpaqueAlpha = 0.999f;
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color);
    bool SeeThrough() const { return m_color.a < kOpaqueAlpha; }
    const Color& EdgeColor() const { return m_edgeColor; }
    const std::string& Texture() const { return m_texture; }
    float Gradient() const { return m_gradient; }
    bool Lit() const { return m_lit; }

    // A caster gets a soft dark blob on the surface under it, lying across its parent's up axis.
    bool CastShadows() const { return m_castShadows; }
    void SetCastShadows(bool cast);

    static void Reflect(TypeBuilder<MeshRenderer>& t);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class MeshRendererSet;
    // Tells the set that how it is batched (mesh, texture, see-through, shadow) has changed.
    void BatchChanged();

    MeshShape m_mesh = MeshShape::Box;
    glm::vec3 m_size{1.0f};
    float m_radius = 0.0f;
    int m_segments = 0;
    bool m_faceted = false;
    int m_rows = 0;
    Color m_color = Color::White();
    Color m_edgeColor = Color::Clear();
    std::string m_texture;
    float m_gradient = 0.12f;
    bool m_lit = true;
    bool m_castShadows = false;

    mutable std::shared_ptr<const Mesh> m_builtMesh;
    mutable MeshDesc m_builtFor;
    // Its place in the world's MeshRendererSet while it draws; -1 while it does not.
    std::int32_t m_setSlot = -1;
};

} // namespace engine
