// The root of a runner level: topples the pages along its track one after another while the game
// is played; the level is won at its finish line, not by the pages.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "game/level/BookPage.h"
#include "game/level/PageChain.h"

#include <cstdint>
#include <vector>

// Pages are found as for a book level but stay where the template puts them; each turns to
// (0, 0, 90) over m_pageFallingTime seconds with a quartic ease-in, its obstacles live meanwhile.
class RunnerLevel : public engine::Component {
public:
    float m_pageFallingTime = 5.0f;

    const std::vector<engine::Handle<BookPage>>& Pages() const { return m_chain.Pages(); }
    std::int32_t CurrentFallingIndex() const { return m_chain.Current(); }

    void StartGame();
    void FallingPage();
    void OnFallingPageComplete();

    void OnCreate() override;

    static void Reflect(engine::TypeBuilder<RunnerLevel>& t);

private:
    PageChain m_chain;
};
