// A pool of clones of one template: reuses switched-off clones before it makes new ones.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace Zor::Pool {

class PoolManager;

// Only a clone's own active flag decides whether it is free; its parents' flags are ignored.
// Clones destroyed from outside are pruned lazily, by the next scan of m_pools that reaches them
// (m_ids lets the manager forget them too), and a pending destruction counts as done. GetObject
// returns null when the template cannot be loaded; the resource cache has already said why.
class Pool {
public:
    Pool(PoolManager& manager, std::string path, int initialSize);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Switches on the first free clone, cloning the template only when every clone is in use.
    engine::GameObject* GetObject();
    void RecoveryObject(engine::GameObject& recovery);
    // Takes back all clones, those already parked included.
    void RecoveryAllObjs();
    // The clones made so far, oldest first (destroyed ones drop out when a scan meets them).
    const std::vector<engine::Handle<engine::GameObject>>& GetObjs() const { return m_pools; }

private:
    friend class PoolManager;

    // Reparents under m_root, moves to the local origin and switches off, leaving local rotation
    // and scale alone.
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
