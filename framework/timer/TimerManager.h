// Holds at most one countdown per owning scene object and advances them all every frame.
#pragma once

#include "engine/core/Component.h"
#include "framework/timer/BaseTimer.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace Zor::Timer {

// Timers are keyed by the instance id of their owner and advanced by the scaled frame time.
// Changes made by a callback during the pass take effect at once on the table, while the pass
// visits a snapshot taken when it began: a timer added during the pass is first advanced in the
// next one, a timer killed or replaced during the pass is not advanced again (it is done). At the
// end of the pass a collected key is removed only if its entry is still done, so a timer that a
// callback stored in place of a finished one survives.
class TimerManager : public engine::Component {
public:
    // Kills any timer already stored for `owner` first.
    void Add(const engine::GameObject& owner, std::shared_ptr<BaseTimer> timer);
    void Add(int id, std::shared_ptr<BaseTimer> timer);
    void Remove(const engine::GameObject& owner);
    void Remove(int id);

    // The timer stored under `id`, or null.
    std::shared_ptr<BaseTimer> Find(int id) const;
    std::size_t Count() const { return m_timers.size(); }

    // Makes sure the world's TimerSystem exists; it runs the pass once a frame.
    void OnCreate() override;
    // The pass: advances every timer by the scaled frame time.
    void Tick();

private:
    std::map<int, std::shared_ptr<BaseTimer>> m_timers;
    std::vector<int> m_removingTimersKeys;
    std::vector<std::pair<int, std::shared_ptr<BaseTimer>>> m_visiting;
};

} // namespace Zor::Timer
