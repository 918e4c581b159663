/*
 * Routes calls by pool name to the pools, and returned objects by instance id to the pool that
 * cloned them. Pools register their clones in m_objMapPoolName and take them out when they prune
 * them. OnCreate has to run before the first pool is made, because a pool parents its root under
 * Root().
 */
#include "framework/pool/PoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Zor::Pool {

void PoolManager::OnCreate() {
    engine::GameObject& root = GetGameObject().GetWorld().CreateGameObject("[PoolManager]");
    root.GetTransform().SetParent(&GetTransform(), true);
    m_root = root.GetTransform();
}

void PoolManager::InitPool(const std::string& poolName, int initialSize) {
    if (HasPool(poolName)) {
        engine::Log::Warning("[PoolManager] - Pool \"" + poolName +
                             "\" already exists. Don't need to register it again.");
        return;
    }
    // The name doubles as the template path the pool loads from.
    m_pools.emplace(poolName, std::make_unique<Pool>(*this, poolName, initialSize));
}

engine::GameObject* PoolManager::GetObject(const std::string& poolName) {
    return GetPool(poolName).GetObject();
}

void PoolManager::SetObject(const std::string& poolName, engine::GameObject& recovery) {
    // Leaves m_objMapPoolName alone, so a later RecoverObject still sends the object to the pool
    // that cloned it.
    GetPool(poolName).ResetObject(recovery);
}

void PoolManager::RecoverObject(engine::GameObject& recovery) {
    auto it = m_objMapPoolName.find(recovery.GetInstanceID());
    // Objects no pool has cloned, and clones already pruned, are refused and left as they are.
    if (it == m_objMapPoolName.end()) {
        engine::Log::Error("this recovery obj = " + recovery.ToString() + " doesn't register");
        return;
    }
    GetPool(it->second).RecoveryObject(recovery);
}

void PoolManager::RecoverAllObjs(const std::string& poolName) {
    GetPool(poolName).RecoveryAllObjs();
}

void PoolManager::RecoverAllPools() {
    for (auto& [name, pool] : m_pools) {
        pool->RecoveryAllObjs();
    }
}

// Returns the pool's own list, not a copy: a GetObject or recovery call on that pool can add or
// drop entries and so invalidate iterators into it.
const std::vector<engine::Handle<engine::GameObject>>& PoolManager::GetAllObjs(const std::string& poolName) {
    return GetPool(poolName).GetObjs();
}

void PoolManager::RegisterObj(const std::string& poolName, engine::GameObject& obj) {
    m_objMapPoolName.insert_or_assign(obj.GetInstanceID(), poolName);
}

Pool& PoolManager::GetPool(const std::string& poolName) {
    auto it = m_pools.find(poolName);
    if (it != m_pools.end()) {
        return *it->second;
    }
    engine::Log::Warning("[PoolManager] - Pool \"" + poolName + "\" doesn't exist. Register a new \"" +
                         poolName + "\" pool with initial size 1.");
    InitPool(poolName, 1);
    // The lookup succeeds even if the template failed to load, since InitPool stores the pool
    // either way; GetObject then returns null.
    return *m_pools.find(poolName)->second;
}

} // namespace Zor::Pool
