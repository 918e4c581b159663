// Runs the world's tweens and delayed calls in the frame's animation phase.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenProperty.h"
#include "engine/tween/ValueTween.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct TweenEntry;
struct TweenCallbacks;
} // namespace detail

// Tweens are stored by value in one array in the order they were made and advanced in that order;
// the Tween handles reach them through a table of ids and generations shared by every world, so a
// handle outliving its tween or its world is harmless. Once the arrays have grown, a frame of
// running tweens allocates nothing. Main thread only.
class TweenSystem final : public System {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    int Order() const override { return SystemOrder::Tweens; }

    // Advances every tween by the frame time. A tween added before this phase advances in it; one
    // added during it (say, by a completion) starts in the next frame.
    void Animate() override;

    // Stops every tween on `target`; with `complete` each first jumps to its end and completes.
    // Returns how many were stopped.
    int Kill(const Object& target, bool complete = false);
    int PlayingCount(const Object& target) const;
    int PlayingCount() const;

    // The easing of tweens that name none; a project setting.
    Ease DefaultEase() const { return m_defaultEase; }
    void SetDefaultEase(Ease ease) { m_defaultEase = ease; }

    // Draws for shakes, apart from the game's own random source so that a shake does not change
    // what the game draws next.
    RandomSource& GetRandom() { return m_random; }

private:
    friend class Tween;
    friend class Tweens;

    // Takes a new tween with the default easing.
    Tween Add(detail::TweenEntry entry);
    Tween AddFunction(Object* target, std::unique_ptr<detail::ValueAccess> access, float duration);
    Tween AddProperty(Object& target, const detail::ErasedProperty& property, const glm::vec4& end,
                      float duration);

    // The running tween a handle names, or null; `index` is where it is stored.
    static TweenSystem* Find(const Tween& handle, std::size_t& index);
    detail::TweenEntry& EntryAt(std::size_t index);
    detail::TweenCallbacks& CallbacksAt(std::size_t index);

    void Start(std::size_t index, Object* target);
    // Marks the tween ended, so its handles go inert at once; the storage is reclaimed after the
    // next walk.
    void Release(std::size_t index);
    // Jumps to the final value and calls the completion.
    void Complete(std::size_t index, Object* target);
    void KillAt(std::size_t index, bool complete);
    void CallUpdate(std::size_t index);
    void Compact();

    World& m_world;
    std::vector<detail::TweenEntry> m_entries;
    std::vector<detail::TweenCallbacks> m_callbacks; // beside m_entries, index for index
    std::size_t m_ended = 0;                         // entries released but not yet reclaimed
    Ease m_defaultEase = Ease::OutQuad;
    RandomSource m_random;
};

} // namespace engine
