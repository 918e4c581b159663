/*
 * Runs the falling pages of book and runner levels. A level root collects its pages on creation,
 * StartGame starts the first fall, and each landing advances the chain and starts the next until
 * the pages run out or play stops. A book level then reports the landing by event, while a runner
 * level ends quietly. Pages switch their obstacles and colliders for play; PageReveal separately
 * follows the chain's index and the falling page's rotation to decide which obstacle looks and
 * footprints are seen.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "framework/core/Singleton.h"
#include "framework/event/EventManager.h"
#include "game/flow/EGameEventTypes.h"
#include "game/flow/MainGameManager.h"
#include "game/level/ActiveTree.h"
#include "game/level/BookLevel.h"
#include "game/level/BookPage.h"
#include "game/level/PageReveal.h"
#include "game/level/RunnerLevel.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(BookPage, "BookPage");
ENGINE_REGISTER_COMPONENT(BookLevel, "BookLevel");
ENGINE_REGISTER_COMPONENT(RunnerLevel, "RunnerLevel");
ENGINE_REGISTER_COMPONENT(PageReveal, "PageReveal");

void BookPage::OnCreate() {
    m_obstacles.clear();
    for (Obstacle* obstacle : ActiveTree<Obstacle>(GetGameObject())) {
        m_obstacles.emplace_back(obstacle);
    }
    m_colliders.clear();
    for (engine::Collider* collider : ActiveTree<engine::Collider>(GetGameObject())) {
        m_colliders.emplace_back(collider);
    }
    // Must come after both lists are filled, since the switching walks them.
    EnableObstacle(false);
}

// The handles were taken at creation and may have emptied since, hence the test on each.
void BookPage::EnableObstacle(bool enable) {
    for (const engine::Handle<Obstacle>& obstacle : m_obstacles) {
        if (obstacle) {
            obstacle->SetEnabled(enable);
        }
    }
    EnableCollider(enable);
}

void BookPage::EnableCollider(bool enable) {
    for (const engine::Handle<engine::Collider>& collider : m_colliders) {
        if (collider) {
            collider->SetEnabled(enable);
        }
    }
}

// Setting z to 0 takes the page out of the stack, whose pages are spaced along z.
void BookPage::SetDeltaHeight(float deltaHeight) {
    engine::Transform& transform = GetTransform();
    const glm::vec3 local = transform.LocalPosition();
    transform.SetLocalPosition({local.x, local.y + deltaHeight, 0.0f});
}

void BookPage::OnFallingDownFinish(float) {
    EnableObstacle(false);
}

void BookLevel::Reflect(engine::TypeBuilder<BookLevel>& t) {
    t.Field(ENGINE_FIELD(m_aiNavPositionTransform))
        .Field(ENGINE_FIELD(m_pageFallingTime))
        .Field(ENGINE_FIELD(m_stackHeightDelta))
        .Field(ENGINE_FIELD(m_pageRoot))
        .Field(ENGINE_FIELD(m_rotateTime))
        .Field(ENGINE_FIELD(m_finalPage));
}

void BookLevel::OnCreate() {
    m_chain.Collect(GetGameObject());
    const auto& pages = m_chain.Pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i]->GetTransform().SetLocalPosition({0.0f, 0.0f, static_cast<float>(i) * m_stackHeightDelta});
    }
    // One step beyond the last page: five pages at 0.2 end at z = 0.8, and this one sits at z = 1.
    if (m_finalPage) {
        m_finalPage->GetTransform().SetLocalPosition(
            {0.0f, 0.0f, static_cast<float>(pages.size()) * m_stackHeightDelta});
    }
}

void BookLevel::StartGame() {
    FallingPage();
}

// Without a page root there is nothing to turn, so the opening is reported as finished at once.
// Otherwise the tween's end reports it, looking the manager up at that moment instead of holding a
// pointer while the tween runs.
void BookLevel::ShowOpening() {
    if (!m_pageRoot) {
        if (MainGameManager* manager = MainGameManager::Instance()) {
            manager->ShowOpeningFinish();
        }
        return;
    }
    engine::Tweens::LocalRotate(m_pageRoot->GetTransform(), {45.0f, 0.0f, 0.0f}, m_rotateTime).OnComplete([] {
        if (MainGameManager* manager = MainGameManager::Instance()) {
            manager->ShowOpeningFinish();
        }
    });
}

// In a level without pages the chain is done from the outset, and the first call already sends the
// event.
void BookLevel::FallingPage() {
    if (m_chain.Done()) {
        Zor::Singleton<Zor::Event::EventManager>::Instance().SendEvent(MainGame_OnLandingFinish, true);
        return;
    }
    if (BookPage* page = m_chain.Fall({-135.0f, 0.0f, 0.0f}, m_pageFallingTime, engine::Ease::Linear,
                                      [this] { OnFallingPageComplete(); })) {
        // The index moves on only in Advance, so here it still names the page that has begun to
        // fall. Page 3 at a delta of 0.2 rests at (0, 0, 0.6) and goes to (0, 0.8, 0).
        page->SetDeltaHeight(m_stackHeightDelta * static_cast<float>(m_chain.Current() + 1));
    }
}

// If play has ended, Advance answers false and a last page that lands afterwards sends no finish
// event.
void BookLevel::OnFallingPageComplete() {
    if (m_chain.Advance()) {
        FallingPage();
    }
}

glm::vec3 BookLevel::GetRandomPos() const {
    if (m_aiNavPositionTransform.empty()) {
        engine::Log::Error("[BookLevel] - There are no navigation points to pick from.");
        return GetTransform().Position();
    }
    // Range leaves out its upper bound, which keeps the index inside the list. A point at x = 4
    // gives 3 or 4.
    const int index = engine::Random::Range(0, static_cast<int>(m_aiNavPositionTransform.size()));
    const auto offsetX = static_cast<float>(engine::Random::Range(-1, 1));
    const auto offsetZ = static_cast<float>(engine::Random::Range(-1, 1));
    // An emptied handle falls back to the level's own position, still with the offset added.
    const engine::Transform* point = m_aiNavPositionTransform[static_cast<std::size_t>(index)].Get();
    const glm::vec3 base = point != nullptr ? point->Position() : GetTransform().Position();
    return base + glm::vec3(offsetX, 0.0f, offsetZ);
}

void RunnerLevel::Reflect(engine::TypeBuilder<RunnerLevel>& t) {
    t.Field(ENGINE_FIELD(m_pageFallingTime));
}

void RunnerLevel::OnCreate() {
    m_chain.Collect(GetGameObject());
}

void RunnerLevel::StartGame() {
    FallingPage();
}

// The returned page is not needed, as runner pages turn in place. Once the chain is done, Fall
// returns null and nothing more happens.
void RunnerLevel::FallingPage() {
    m_chain.Fall({0.0f, 0.0f, 90.0f}, m_pageFallingTime, engine::Ease::InQuart,
                 [this] { OnFallingPageComplete(); });
}

void RunnerLevel::OnFallingPageComplete() {
    if (m_chain.Advance()) {
        FallingPage();
    }
}

void PageReveal::Reflect(engine::TypeBuilder<PageReveal>& t) {
    t.Field("m_footprints", &PageReveal::m_footprints);
}

void PageReveal::OnStart() {
    m_level = GetComponent<BookLevel>();
    if (m_level) {
        // Needed even while the book is closed: the page shown then is -1, the same as m_shown's
        // initial value, so OnLateUpdate would see no change and leave the obstacles visible.
        Show(ShownPage(), false);
    }
}

std::int32_t PageReveal::ShownPage() const {
    // Until the book has opened, nothing may stick out of its covers.
    const MainGameManager* manager = MainGameManager::Instance();
    const bool closed = manager != nullptr && manager->ShowOpeningPending() &&
                        manager->InGameState(MainGameManager::GAME_STATE::INIT);
    // After the last page has landed the index equals the page count, which matches no page, and
    // Show hides all their obstacles.
    return closed ? -1 : m_level->CurrentFallingIndex();
}

void PageReveal::OnLateUpdate() {
    if (!m_level) {
        return;
    }
    const std::int32_t page = ShownPage();
    const bool withNext = HasLeftStack(page);
    // Objects are switched on a change only, not every frame.
    if (page != m_shown || withNext != m_withNext) {
        Show(page, withNext);
    }
}

bool PageReveal::HasLeftStack(std::int32_t page) const {
    const auto& pages = m_level->Pages();
    if (page < 0 || static_cast<std::size_t>(page) >= pages.size() ||
        !pages[static_cast<std::size_t>(page)]) {
        return false;
    }
    // Far enough from its resting turn that it no longer covers the page under it.
    constexpr float kClearCos = 0.9848f; // cos of half of 20 degrees
    // The w of a unit quaternion is the cosine of half the turn, so it shrinks as the page swings:
    // 1 at rest, 0.9848 at 20 degrees, 0.7071 at 90. The sign is dropped because a quaternion and
    // its negative are the same rotation. A linear fall of 135 degrees in 5 seconds passes 20
    // degrees after about 0.74 seconds.
    const glm::quat turn = pages[static_cast<std::size_t>(page)]->GetTransform().LocalRotation();
    return std::fabs(turn.w) < kClearCos;
}

// Page 2 with `withNext` shows the obstacles of pages 2 and 3 but only footprint 2. For page -1
// `withNext` must be false, or page 0 would count as the next one; HasLeftStack sees to that by
// refusing negative pages.
void PageReveal::Show(std::int32_t page, bool withNext) {
    const BookLevel& level = *m_level;
    for (std::size_t i = 0; i < level.Pages().size(); ++i) {
        const BookPage* each = level.Pages()[i].Get();
        if (each == nullptr) {
            continue;
        }
        const auto index = static_cast<std::int32_t>(i);
        const bool visible = index == page || (withNext && index == page + 1);
        for (const engine::Handle<Obstacle>& obstacle : each->Obstacles()) {
            if (!obstacle) {
                continue;
            }
            for (engine::Transform* look : obstacle->GetTransform().Children()) {
                look->GetGameObject().SetActive(visible);
            }
        }
    }
    for (std::size_t i = 0; i < m_footprints.size(); ++i) {
        if (engine::GameObject* footprint = m_footprints[i].Get()) {
            footprint->SetActive(static_cast<std::int32_t>(i) == page);
        }
    }
    m_shown = page;
    m_withNext = withNext;
}
