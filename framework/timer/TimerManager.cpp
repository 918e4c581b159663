/*
 * Keeps a table from owner id to timer, where Add and Remove kill the timer they displace. Tick
 * works in two phases: it updates a copied list of the entries and collects the ids of finished
 * timers, then looks each id up again before erasing it, so the table may change while the updates
 * run.
 */
#include "framework/timer/TimerManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/timer/TimerSystem.h"

namespace Zor::Timer {

ENGINE_REGISTER_COMPONENT(TimerManager, "TimerManager");

void TimerManager::Add(const engine::GameObject& owner, std::shared_ptr<BaseTimer> timer) {
    Add(owner.GetInstanceID(), std::move(timer));
}

void TimerManager::Add(int id, std::shared_ptr<BaseTimer> timer) {
    auto it = m_timers.find(id);
    if (it != m_timers.end()) {
        if (it->second) {
            it->second->DoKill();
        }
        it->second = std::move(timer);
        return;
    }
    m_timers.emplace(id, std::move(timer));
}

void TimerManager::Remove(const engine::GameObject& owner) {
    Remove(owner.GetInstanceID());
}

void TimerManager::Remove(int id) {
    auto it = m_timers.find(id);
    if (it == m_timers.end()) {
        return;
    }
    if (it->second) {
        it->second->DoKill();
    }
    m_timers.erase(it);
}

std::shared_ptr<BaseTimer> TimerManager::Find(int id) const {
    auto it = m_timers.find(id);
    return it == m_timers.end() ? nullptr : it->second;
}

void TimerManager::OnCreate() {
    GetGameObject().GetWorld().GetSystem<TimerSystem>();
}

void TimerManager::Tick() {
    if (m_timers.empty()) {
        return;
    }
    const float deltaTime = engine::Time::DeltaTime();
    m_visiting.assign(m_timers.begin(), m_timers.end());
    for (const auto& [id, timer] : m_visiting) {
        // Add accepts a null timer; its entry is skipped here and stays in the table until it is
        // replaced or removed.
        if (!timer) {
            continue;
        }
        timer->Update(deltaTime);
        if (timer->IsDone()) {
            m_removingTimersKeys.push_back(id);
        }
    }
    // The snapshot shares ownership, so a timer removed during the pass lives at least until this
    // point.
    m_visiting.clear();
    for (int id : m_removingTimersKeys) {
        auto it = m_timers.find(id);
        // The id may have been removed during the updates, so it can be absent by now.
        if (it != m_timers.end() && it->second && it->second->IsDone()) {
            m_timers.erase(it);
        }
    }
    m_removingTimersKeys.clear();
}

} // namespace Zor::Timer
