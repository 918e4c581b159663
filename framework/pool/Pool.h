// Clones of one template, kept for reuse: hands out a free one and parks the ones taken back.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace Zor::Pool {

class PoolManager;

// A pooled object counts as free exactly when ActiveSelf() is false; inactive parents do not matter.
// A clone destroyed by its user is dropped from the pool (and from the manager's id map) when a
// walk over the list meets it; one marked for destruction this frame counts as destroyed.
// A missing template gives no object (the resource store has logged it).
class Pool {
public:
    Pool(PoolManager& manager, std::string path, int initialSize);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // A free object, activated, or a new clone when none is free.
    engine::GameObject* GetObject();
    void RecoveryObject(engine::GameObject& recovery);
    // Parks every object of the pool, handed out or not.
    void RecoveryAllObjs();
    // The clones, oldest first; a clone handed out stays listed.
    const std::vector<engine::Handle<engine::GameObject>>& GetObjs() const { return m_pools; }

private:
    friend class PoolManager;

    // Under the pool's root at local (0, 0, 0), inactive; rotation and scale stay.
    void ResetObject(engine::GameObject& resetObject);
    engine::GameObject* GetPoolObject();
    engine::GameObject& CloneOne(const engine::GameObject& original);
    bool Dead(std::size_t index) const;
    void DropAt(std::size_t index);

    engine::Handle<PoolManager> m_manager;
    engine::Handle<engine::GameObject> m_root;
    std::string m_path;
    std::vector<engine::Handle<engine::GameObject>> m_pools;
    // The instance ids of m_pools, which a destroyed clone can no longer tell.
    std::vector<int> m_ids;
};

} // namespace Zor::Pool
