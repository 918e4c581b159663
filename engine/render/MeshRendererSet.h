// The mesh renderers that draw (enabled, on objects active in the hierarchy), kept up to date by
// their enable and disable steps, so that planning a frame walks only these and can tell when the
// set has changed.
#pragma once

#include "engine/core/World.h"

#include <cstdint>
#include <vector>

namespace engine {

class MeshRenderer;

class MeshRendererSet final : public System {
public:
    explicit MeshRendererSet(World& world);

    int Order() const override { return SystemOrder::Scene; }

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    // A member's batch (mesh, texture, see-through, shadow) has changed.
    void NoteChange() { ++m_changes; }

    // In no particular order.
    const std::vector<MeshRenderer*>& Renderers() const { return m_renderers; }
    // Unique among the sets of the run, so that a planner never takes another world's set for this.
    std::uint64_t Serial() const { return m_serial; }
    // Bumped by every addition, removal and change of a member's batch.
    std::uint64_t Changes() const { return m_changes; }

    static MeshRendererSet& Of(World& world) { return world.GetSystem<MeshRendererSet>(); }

private:
    std::vector<MeshRenderer*> m_renderers;
    std::uint64_t m_serial;
    std::uint64_t m_changes = 0;
};

} // namespace engine
