/*
 * Keeps the drawing renderers in a dense array, each storing its own index, so that joining and
 * leaving take constant time at the price of a stable order.
 */
#include "engine/render/MeshRendererSet.h"

#include "engine/render/MeshRenderer.h"

#include <atomic>

namespace engine {

namespace {
// Starts at 1 because RenderPlan uses serial 0 for having no set.
std::atomic<std::uint64_t> g_nextRendererSet{1};
} // namespace

MeshRendererSet::MeshRendererSet(World& /*world*/) : m_serial(g_nextRendererSet.fetch_add(1)) {}

void MeshRendererSet::Add(MeshRenderer& renderer) {
    if (renderer.m_setSlot >= 0) {
        return;
    }
    renderer.m_setSlot = static_cast<std::int32_t>(m_renderers.size());
    m_renderers.push_back(&renderer);
    ++m_changes;
}

void MeshRendererSet::Remove(MeshRenderer& renderer) {
    const std::int32_t slot = renderer.m_setSlot;
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_renderers.size() || m_renderers[slot] != &renderer) {
        return;
    }
    // The last renderer fills the gap: removing slot 1 of 4 moves slot 3 there.
    MeshRenderer* last = m_renderers.back();
    m_renderers[slot] = last;
    last->m_setSlot = slot;
    m_renderers.pop_back();
    // Has to follow the slot given to the last renderer, which may be this very one.
    renderer.m_setSlot = -1;
    ++m_changes;
}

} // namespace engine
