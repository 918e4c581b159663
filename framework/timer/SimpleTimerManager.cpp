/*
 * Keeps the running timers in one list and advances each at most once per Tick. AddTimer and
 * RemoveTimer may be called while Tick is walking that list, so m_next and m_inPass let the walk
 * continue over a changing vector. The pass number stamped into a timer's state keeps it from
 * being advanced twice.
 */
#include "framework/timer/SimpleTimerManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "framework/timer/TimerSystem.h"

#include <algorithm>

engine::Handle<SimpleTimerManager> SimpleTimerManager::m_instance;

namespace {
// Counted across managers, so that a timer moved to a new world's manager is never skipped.
std::uint64_t g_passes = 0;
} // namespace

SimpleTimerManager* SimpleTimerManager::Existing() {
    SimpleTimerManager* instance = m_instance.Get();
    const engine::World* world = engine::World::TryCurrent();
    // The static handle may still refer to a manager of another world. That one counts as absent
    // here, and Instance() then creates a new manager and overwrites the handle.
    if (instance == nullptr || world == nullptr || &instance->GetGameObject().GetWorld() != world ||
        instance->IsMarkedForDestroy()) {
        return nullptr;
    }
    return instance;
}

SimpleTimerManager& SimpleTimerManager::Instance() {
    if (SimpleTimerManager* existing = Existing()) {
        return *existing;
    }
    engine::World& world = engine::World::Current();
    engine::GameObject& object = world.CreateGameObject("SimpleTimerManager");
    world.SurviveSceneLoads(object);
    SimpleTimerManager& instance = object.AddComponent<SimpleTimerManager>();
    m_instance = &instance;
    return instance;
}

void SimpleTimerManager::AddTimer(const SimpleTimer& timer) {
    if (std::find(m_timers.begin(), m_timers.end(), timer) == m_timers.end()) {
        m_timers.push_back(timer);
    }
}

void SimpleTimerManager::RemoveTimer(const SimpleTimer& timer) {
    auto it = std::find(m_timers.begin(), m_timers.end(), timer);
    if (it == m_timers.end()) {
        return;
    }
    const auto index = static_cast<std::size_t>(it - m_timers.begin());
    m_timers.erase(it);
    // With m_next at 3, erasing position 1 moves the unvisited timer from 3 to 2, so m_next must
    // follow or that timer would be skipped.
    if (m_inPass && index < m_next) {
        m_next -= 1;
    }
}

void SimpleTimerManager::OnCreate() {
    GetGameObject().GetWorld().GetSystem<Zor::Timer::TimerSystem>();
}

void SimpleTimerManager::Tick() {
    const float deltaTime = engine::Time::UnscaledDeltaTime();
    const std::uint64_t pass = ++g_passes;
    m_inPass = true;
    m_next = 0;
    while (m_next < m_timers.size()) {
        // Taken by value because Update may lead to timers being added or removed, which can move
        // or erase the list's element.
        SimpleTimer timer = m_timers[m_next];
        m_next += 1;
        if (timer.IsRunning() && timer.m_state->m_lastPass != pass) {
            // Stamped before Update, so a timer that leaves and rejoins the list during that call
            // is not advanced again.
            timer.m_state->m_lastPass = pass;
            timer.Update(deltaTime);
        }
    }
    m_inPass = false;
}

void SimpleTimerManager::OnDestroy() {
    for (SimpleTimer& timer : m_timers) {
        timer.m_state->m_isRunning = false;
    }
    m_timers.clear();
}

ENGINE_REGISTER_COMPONENT(SimpleTimerManager, "SimpleTimerManager");
