// The sound toggle: a button whose picture shows whether sound is on, and whose press flips the
// mute setting the store keeps.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"

#include <string>

// The template binds its button's click to OnToggle. The picture follows the setting from the
// first frame on, so a setting kept from an earlier run shows at once.
class MuteToggle : public engine::Component {
public:
    engine::Handle<engine::ui::Image> m_icon;
    std::string m_onSprite;
    std::string m_offSprite;

    void OnToggle();
    void OnStart() override;

    static void Reflect(engine::TypeBuilder<MuteToggle>& type);

private:
    void ShowSetting();
};
