/*
 * Stores a world's tweens in two parallel arrays, entries and callbacks, and advances them in
 * Animate. A handle reaches its tween through an id table shared by all systems, which gives the
 * owning system and the index. Ending a tween takes two steps: Release makes its handles inert at
 * once but leaves the entry in place, and Compact removes dead entries after Animate's loop.
 * Indices therefore hold while user code runs inside the loop, but references may not, since a new
 * tween can move the arrays.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/tween/TweenKinds.h"

#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {
namespace {

// Growing the arrays moves entries; a copy instead would duplicate callbacks.
static_assert(std::is_nothrow_move_constructible_v<detail::TweenEntry>);
static_assert(std::is_nothrow_move_constructible_v<detail::TweenCallbacks>);

// Where the tween with an id lives while it runs. A tween's end bumps the generation, so handles
// made before read as finished even once the id has been handed out again.
struct IdSlot {
    // Null while the id is unused.
    TweenSystem* system = nullptr;
    std::uint32_t generation = 0;
    // Position in that system's arrays; Compact rewrites it when the entry moves.
    std::uint32_t index = 0;
};

struct IdTable {
    std::vector<IdSlot> slots;
    std::vector<std::uint32_t> unused;
};

IdTable& Ids() {
    static IdTable table;
    return table;
}

float Progress(const detail::TweenEntry& entry, bool finished) {
    if (finished) {
        return entry.FinalProgress();
    }
    if (entry.cycleRate == 0.0) {
        // An endless tween of no duration sits at its end value.
        return 1.0f;
    }
    if (entry.loops == 1) {
        return Evaluate(entry.ease, static_cast<float>(entry.elapsed * entry.cycleRate));
    }
    const double cycles = entry.elapsed * entry.cycleRate;
    const auto cycle = static_cast<long long>(cycles);
    // The fraction of the current cycle. At 3.5 s, yoyo cycles of 2 s give 1.75 cycles; cycle 1 is
    // odd, so 0.75 becomes 0.25. Mirroring before the easing makes the way back retrace the same
    // curve.
    auto local = static_cast<float>(cycles - static_cast<double>(cycle));
    if (entry.loopType == LoopType::Yoyo && (cycle & 1) != 0) {
        local = 1.0f - local;
    }
    return Evaluate(entry.ease, local);
}

void Show(const detail::TweenEntry& entry, Object* target, float e) {
    // Moves and scales are most of what runs; they skip the general dispatch.
    if (const auto* move = std::get_if<detail::TransformTween>(&entry.kind)) {
        move->Apply(target, e);
    } else {
        std::visit([target, e](const auto& kind) { kind.Apply(target, e); }, entry.kind);
    }
}

} // namespace

TweenSystem::TweenSystem(World& world) : m_world(world), m_random(world.Settings().seed ^ 0x7a3d5e11ULL) {}

TweenSystem::~TweenSystem() {
    // Handles may outlive the system, so their ids are given back here; no completion runs.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].live) {
            Release(i);
        }
    }
}

Tween TweenSystem::Add(detail::TweenEntry entry) {
    IdTable& ids = Ids();
    std::uint32_t id = 0;
    if (ids.unused.empty()) {
        id = static_cast<std::uint32_t>(ids.slots.size());
        ids.slots.emplace_back();
    } else {
        id = ids.unused.back();
        ids.unused.pop_back();
    }
    IdSlot& slot = ids.slots[id];
    slot.system = this;
    slot.index = static_cast<std::uint32_t>(m_entries.size());
    entry.id = id;
    // Replaces the ease the entry came with; a different one has to be set through the returned
    // handle.
    entry.ease = m_defaultEase;
    m_entries.push_back(std::move(entry));
    // Added in step with the entry, so that one index serves both arrays.
    m_callbacks.emplace_back();
    return Tween(id, slot.generation);
}

Tween TweenSystem::AddFunction(Object* target, std::unique_ptr<detail::ValueAccess> access, float duration) {
    return Add(detail::TweenEntry(target, duration, detail::FunctionTween{std::move(access)}));
}

Tween TweenSystem::AddProperty(Object& target, const detail::ErasedProperty& property, const glm::vec4& end,
                               float duration) {
    return Add(detail::TweenEntry(&target, duration, detail::PropertyTween{property, glm::vec4(0.0f), end}));
}

TweenSystem* TweenSystem::Find(const Tween& handle, std::size_t& index) {
    const std::vector<IdSlot>& slots = Ids().slots;
    // Also turns away a default handle, whose id is kNone.
    if (handle.m_id >= slots.size()) {
        return nullptr;
    }
    const IdSlot& slot = slots[handle.m_id];
    if (slot.system == nullptr || slot.generation != handle.m_generation) {
        return nullptr;
    }
    index = slot.index;
    return slot.system;
}

// The reference holds until Add or Compact changes the array, so fetch it again after running user
// code.
detail::TweenEntry& TweenSystem::EntryAt(std::size_t index) {
    return m_entries[index];
}

detail::TweenCallbacks& TweenSystem::CallbacksAt(std::size_t index) {
    return m_callbacks[index];
}

void TweenSystem::Animate() {
    const Clock& clock = m_world.GetClock();
    const auto scaled = static_cast<double>(clock.deltaTime);
    const auto unscaled = static_cast<double>(clock.unscaledDeltaTime);
    // Tweens added while this runs are appended beyond `count` and wait for the next frame.
    const std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::TweenEntry* entry = &m_entries[i];
        if (!entry->live) {
            continue;
        }
        Object* target = entry->target.Get();
        // The target was destroyed: the tween is dropped without completing.
        if (target == nullptr && entry->target.WasSet()) {
            Release(i);
            continue;
        }
        if (!entry->begun) {
            Start(i, target);
            // Begin may run a getter that adds tweens, which can move the array, or that kills
            // this tween.
            entry = &m_entries[i];
            if (!entry->live) {
                continue;
            }
        }
        entry->elapsed += entry->ignoreTimeScale ? unscaled : scaled;
        const bool finished = entry->elapsed >= entry->endTime;
        Show(*entry, target, Progress(*entry, finished));
        // Setters and callbacks may kill this tween or start others; stop as soon as it is dead.
        if (m_entries[i].hasOnUpdate && m_entries[i].live) {
            CallUpdate(i);
        }
        if (finished && m_entries[i].live) {
            // Released before the callback runs, so inside it the handle already reads as finished
            // and killing it does nothing. The callback is moved to a local because tweens it
            // starts may move m_callbacks.
            Release(i);
            std::function<void()> done = std::move(m_callbacks[i].onComplete);
            if (done) {
                done();
            }
        }
    }
    // Waits until the loop is over, as removing entries earlier would shift the indices in use.
    // Tweens killed between frames are cleared here too.
    if (m_ended > 0) {
        Compact();
    }
}

void TweenSystem::Start(std::size_t index, Object* target) {
    detail::TweenEntry& entry = m_entries[index];
    // Set before Begin, whose getter may call SetLoops: that updates the end time only once this
    // is true. The times are also written first, because a getter that adds tweens may leave
    // `entry` dangling. A duration of 0.5 with 3 loops gives a rate of 2 and an end time of 1.5.
    entry.begun = true;
    entry.cycleRate = entry.duration > 0.0f ? 1.0 / static_cast<double>(entry.duration) : 0.0;
    entry.endTime = entry.EndTime();
    std::visit([target](auto& kind) { kind.Begin(target); }, entry.kind);
}

// Call it once per tween, while it is live: a second call would list the id as unused twice, and
// two tweens would then share it.
void TweenSystem::Release(std::size_t index) {
    detail::TweenEntry& entry = m_entries[index];
    entry.live = false;
    IdTable& ids = Ids();
    IdSlot& slot = ids.slots[entry.id];
    slot.system = nullptr;
    ++slot.generation;
    ids.unused.push_back(entry.id);
    ++m_ended;
}

// Works on a tween already released, whose entry stays until Compact. One killed before its first
// update still needs Start, because Apply relies on what Begin stores. The update callback is not
// called.
void TweenSystem::Complete(std::size_t index, Object* target) {
    if (!m_entries[index].begun) {
        Start(index, target);
    }
    detail::TweenEntry& entry = m_entries[index];
    Show(entry, target, entry.FinalProgress());
    std::function<void()> done = std::move(m_callbacks[index].onComplete);
    if (done) {
        done();
    }
}

void TweenSystem::KillAt(std::size_t index, bool complete) {
    Object* target = m_entries[index].target.Get();
    const bool lost = m_entries[index].TargetLost();
    // Comes before completing, so a setter or callback that kills the same handle finds nothing
    // and cannot complete it twice.
    Release(index);
    if (complete && !lost) {
        Complete(index, target);
    }
}

void TweenSystem::CallUpdate(std::size_t index) {
    // Called from a local: the callback may replace itself, or start tweens that move the arrays.
    std::function<void()> call;
    call.swap(m_callbacks[index].onUpdate);
    call();
    std::function<void()>& slot = m_callbacks[index].onUpdate;
    // Put the callback back unless the call changed it: a replacement has filled the slot, and a
    // removal has cleared hasOnUpdate.
    if (!slot && m_entries[index].hasOnUpdate) {
        slot.swap(call);
    }
}

void TweenSystem::Compact() {
    std::vector<IdSlot>& slots = Ids().slots;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // Skipped without touching its slot, since the id may already belong to another tween.
        if (!m_entries[i].live) {
            continue;
        }
        // Live entries close the gaps in order: with the middle one of three dead, the third moves
        // from 2 to 1 and its slot follows, so its handles still find it.
        if (kept != i) {
            m_entries[kept] = std::move(m_entries[i]);
            m_callbacks[kept] = std::move(m_callbacks[i]);
            slots[m_entries[kept].id].index = static_cast<std::uint32_t>(kept);
        }
        ++kept;
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(kept), m_entries.end());
    m_callbacks.erase(m_callbacks.begin() + static_cast<std::ptrdiff_t>(kept), m_callbacks.end());
    m_ended = 0;
}

int TweenSystem::Kill(const Object& target, bool complete) {
    // Stop them all first: completions may start new tweens on the same target, and those live on.
    const std::size_t count = m_entries.size();
    int killed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        detail::TweenEntry& entry = m_entries[i];
        // Delayed calls without a target do not match.
        if (entry.live && entry.target.Get() == &target) {
            entry.completing = complete;
            Release(i);
            ++killed;
        }
    }
    for (std::size_t i = 0; complete && i < count; ++i) {
        if (m_entries[i].completing) {
            // Cleared first, so that a completion which kills the same target again does not
            // complete this tween twice.
            m_entries[i].completing = false;
            Complete(i, m_entries[i].target.Get());
        }
    }
    return killed;
}

int TweenSystem::PlayingCount(const Object& target) const {
    int count = 0;
    for (const detail::TweenEntry& entry : m_entries) {
        count += entry.live && entry.target.Get() == &target ? 1 : 0;
    }
    return count;
}

int TweenSystem::PlayingCount() const {
    int count = 0;
    for (const detail::TweenEntry& entry : m_entries) {
        // Leaves out tweens whose target is gone but which Animate has yet to release, in line
        // with Tween::IsPlaying.
        count += entry.live && !entry.TargetLost() ? 1 : 0;
    }
    return count;
}

} // namespace engine
