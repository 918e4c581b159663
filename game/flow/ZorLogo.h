// The logo splash: fades the logo in, holds it, then calls back once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <functional>

namespace Zor {

class ZorLogo : public engine::Component {
public:
    enum class AnimState : std::int32_t { INIT = 0, FADE_IN = 1, SHOW = 2, FADE_OUT = 3 };

    engine::Handle<engine::ui::Image> m_logo;
    engine::Handle<engine::ui::Image> m_bg;

    // Shows the splash's object and starts the fade-in from nothing; `cb` is called once the logo
    // has been fully visible for the show time.
    void Play(std::function<void()> cb);

    AnimState State() const { return m_animState; }
    float Alpha() const { return m_alpha; }

    void OnUpdate() override;

    static void Reflect(engine::TypeBuilder<ZorLogo>& t);

private:
    void SetLogoAlpha(float alpha);

    std::function<void()> m_finishCb;
    const float m_alphaTime = 0.4f;
    const float m_showTime = 0.8f;
    float m_alpha = 0.0f;
    float m_currentShowTime = 0.0f;
    AnimState m_animState = AnimState::INIT;
};

} // namespace Zor
