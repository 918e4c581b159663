/*
 * Holds the pages and the index of the one to fall. Fall only starts a tween and returns; the
 * owner's `landed` callback is expected to call Advance and, on true, Fall again, which is what
 * keeps the chain going.
 */
#include "game/level/PageChain.h"

#include "engine/tween/Tweens.h"
#include "game/flow/MainGameManager.h"
#include "game/level/ActiveTree.h"

void PageChain::Collect(const engine::GameObject& root) {
    m_pages.clear();
    for (BookPage* page : ActiveTree<BookPage>(root)) {
        m_pages.emplace_back(page);
    }
}

BookPage* PageChain::Fall(const glm::vec3& turn, float time, engine::Ease ease,
                          std::function<void()> landed) {
    BookPage* page = Done() ? nullptr : m_pages[static_cast<std::size_t>(m_current)].Get();
    if (page == nullptr) {
        return nullptr;
    }
    engine::Tweens::LocalRotate(page->GetTransform(), turn, time).SetEase(ease).OnComplete(std::move(landed));
    page->EnableObstacle(true);
    return page;
}

// Indexes the current page without asking Done, so call it only after a Fall that returned a page.
bool PageChain::Advance() {
    const MainGameManager* manager = MainGameManager::Instance();
    if (manager == nullptr || !manager->InGameState(MainGameManager::GAME_STATE::PLAYING)) {
        return false;
    }
    if (BookPage* page = m_pages[static_cast<std::size_t>(m_current)].Get()) {
        page->EnableObstacle(false);
    }
    ++m_current;
    return true;
}
