// The pages of a book or runner level, toppled one after another: each fall starts when the page
// before it lands, as long as the game is being played.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"
#include "game/level/BookPage.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <vector>

// Pages are the BookPage components of the level's object and its active descendants, depth
// first, in falling order.
class PageChain {
public:
    void Collect(const engine::GameObject& root);

    const std::vector<engine::Handle<BookPage>>& Pages() const { return m_pages; }
    std::int32_t Current() const { return m_current; }
    bool Done() const { return m_current >= static_cast<std::int32_t>(m_pages.size()); }

    // Turns the current page to `turn` over `time` seconds along `ease` with its obstacles live,
    // and calls `landed` when it is there; the page, or null when there is none to fall.
    BookPage* Fall(const glm::vec3& turn, float time, engine::Ease ease, std::function<void()> landed);
    // After a landing: switches the landed page's obstacles off and moves to the next page, unless
    // the game is no longer being played, which ends the chain there. Whether it moved on.
    bool Advance();

private:
    std::vector<engine::Handle<BookPage>> m_pages;
    std::int32_t m_current = 0;
};
