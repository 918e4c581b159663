/*
 * Hands out clones of one template and parks them, switched off, under a root object of its own.
 * The constructor fills the pool, GetObject reuses or clones, and recovery resets a clone so that
 * the next scan finds it free. m_pools and m_ids run in parallel, and the manager's id map follows
 * them as clones are made and dropped.
 */
#include "framework/pool/Pool.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/pool/PoolManager.h"

namespace Zor::Pool {

Pool::Pool(PoolManager& manager, std::string path, int initialSize)
    : m_manager(manager), m_path(std::move(path)) {
    engine::World& world = manager.GetGameObject().GetWorld();
    engine::GameObject& root = world.CreateGameObject("[Pool] " + m_path);
    root.GetTransform().SetParent(manager.Root(), true);
    m_root = root;
    const engine::GameObject* original = world.Resources().Load(m_path);
    // The pool then exists without clones, and GetObject tries the load again on each call that
    // finds nothing free.
    if (original == nullptr) {
        return;
    }
    for (int i = 0; i < initialSize; ++i) {
        ResetObject(CloneOne(*original));
    }
}

engine::GameObject& Pool::CloneOne(const engine::GameObject& original) {
    engine::GameObject& clone = m_root->GetWorld().Clone(original);
    m_pools.emplace_back(clone);
    m_ids.push_back(clone.GetInstanceID());
    // The handle is checked because the pool may be used when its manager is already gone.
    if (PoolManager* manager = m_manager.Get()) {
        manager->RegisterObj(m_path, clone);
    }
    return clone;
}

engine::GameObject* Pool::GetObject() {
    engine::GameObject* object = GetPoolObject();
    if (object == nullptr) {
        const engine::GameObject* original = m_root->GetWorld().Resources().Load(m_path);
        if (original == nullptr) {
            return nullptr;
        }
        object = &CloneOne(*original);
        // Gives a new clone the same parent and local position as a reused one before it is
        // switched on.
        ResetObject(*object);
    }
    object->SetActive(true);
    return object;
}

void Pool::RecoveryObject(engine::GameObject& recovery) {
    ResetObject(recovery);
}

void Pool::RecoveryAllObjs() {
    for (std::size_t i = 0; i < m_pools.size();) {
        if (Dead(i)) {
            // The index stays put, as the next entry moves into the gap: after dropping entry 1,
            // the former entry 2 is the new entry 1.
            DropAt(i);
            continue;
        }
        ResetObject(*m_pools[i]);
        ++i;
    }
}

void Pool::ResetObject(engine::GameObject& resetObject) {
    engine::Transform& transform = resetObject.GetTransform();
    transform.SetParent(&m_root->GetTransform(), false);
    // Set after the parent, so that the zero position is relative to the pool's root.
    transform.SetLocalPosition(glm::vec3(0.0f));
    resetObject.SetActive(false);
}

engine::GameObject* Pool::GetPoolObject() {
    for (std::size_t i = 0; i < m_pools.size();) {
        if (Dead(i)) {
            DropAt(i);
            continue;
        }
        // A clone that its user switches off counts as free too, and may be handed out again
        // without a recovery call.
        if (!m_pools[i]->ActiveSelf()) {
            return m_pools[i].Get();
        }
        ++i;
    }
    return nullptr;
}

bool Pool::Dead(std::size_t index) const {
    const engine::GameObject* object = m_pools[index].Get();
    return object == nullptr || object->IsMarkedForDestroy();
}

void Pool::DropAt(std::size_t index) {
    if (PoolManager* manager = m_manager.Get()) {
        // Must come before the erasures below, which remove the id it needs. Both vectors lose the
        // same index to stay in step.
        manager->Unregister(m_ids[index]);
    }
    m_pools.erase(m_pools.begin() + static_cast<std::ptrdiff_t>(index));
    m_ids.erase(m_ids.begin() + static_cast<std::ptrdiff_t>(index));
}

} // namespace Zor::Pool
