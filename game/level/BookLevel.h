// The root of a book level: stacks its pages, plays the opening, and topples the pages one after
// another while the game is played, reporting the landing once the last has fallen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/level/BookPage.h"
#include "game/level/PageChain.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

// Pages are the BookPage components of the level's object and its active descendants, depth
// first, in falling order. Page i rests at local (0, 0, i * m_stackHeightDelta); when its fall
// starts it moves to local (0, (i + 1) * m_stackHeightDelta, 0) and turns to (-135, 0, 0) over
// m_pageFallingTime seconds, linearly, its obstacles live until it lands. A fall that ends while
// the game is not being played ends the chain there.
class BookLevel : public engine::Component {
public:
    std::vector<engine::Handle<engine::Transform>> m_aiNavPositionTransform;
    float m_pageFallingTime = 5.0f;
    float m_stackHeightDelta = 0.2f;
    // Tips open to (45, 0, 0) in the opening; may be empty.
    engine::Handle<engine::GameObject> m_pageRoot;
    float m_rotateTime = 2.0f;
    // Sits on top of the stack and never falls; may be empty.
    engine::Handle<engine::GameObject> m_finalPage;

    const std::vector<engine::Handle<BookPage>>& Pages() const { return m_chain.Pages(); }
    std::int32_t CurrentFallingIndex() const { return m_chain.Current(); }

    void StartGame();
    void ShowOpening();
    void FallingPage();
    void OnFallingPageComplete();
    // A navigation point's world position moved by -1 or 0 on x and z.
    glm::vec3 GetRandomPos() const;

    void OnCreate() override;

    static void Reflect(engine::TypeBuilder<BookLevel>& t);

private:
    PageChain m_chain;
};
