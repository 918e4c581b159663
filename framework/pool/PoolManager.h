// The pool service: named pools of template clones, and which pool made each clone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "framework/pool/Pool.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zor::Pool {

// Reached through Singleton<PoolManager>, so the pools' roots, parked under its "[PoolManager]"
// object, survive scene loads. A pool's name is the resource path of its template; using a name
// that has no pool makes a pool of one object (with a warning) and goes on with it.
class PoolManager : public engine::Component {
public:
    void OnCreate() override;

    engine::Transform* Root() const { return m_root.Get(); }

    bool HasPool(const std::string& poolName) const { return m_pools.find(poolName) != m_pools.end(); }
    void InitPool(const std::string& poolName, int initialSize);
    engine::GameObject* GetObject(const std::string& poolName);
    // Parks an object under the named pool's root without making it the pool's own.
    [[deprecated("Use RecoverObject, which finds the object's own pool.")]] void
    SetObject(const std::string& poolName, engine::GameObject& recovery);
    void RecoverObject(engine::GameObject& recovery);
    void RecoverAllObjs(const std::string& poolName);
    void RecoverAllPools();
    const std::vector<engine::Handle<engine::GameObject>>& GetAllObjs(const std::string& poolName);
    void RegisterObj(const std::string& poolName, engine::GameObject& obj);

private:
    friend class Pool;

    Pool& GetPool(const std::string& poolName);
    void Unregister(int instanceId) { m_objMapPoolName.erase(instanceId); }

    engine::Handle<engine::Transform> m_root;
    std::map<std::string, std::unique_ptr<Pool>, std::less<>> m_pools;
    std::unordered_map<int, std::string> m_objMapPoolName;
};

} // namespace Zor::Pool
