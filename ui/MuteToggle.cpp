/*
 * Flips the audio system's mute flag on a press and redraws the icon from that flag. The component
 * keeps no copy of the setting, so start and press share one refresh that reads it back, and
 * OnToggle must change the flag before refreshing.
 */
#include "ui/MuteToggle.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Handlers.h"

ENGINE_REGISTER_COMPONENT(MuteToggle, "MuteToggle");
ENGINE_UI_HANDLER(MuteToggle, OnToggle);

void MuteToggle::Reflect(engine::TypeBuilder<MuteToggle>& type) {
    type.Field(ENGINE_FIELD(m_icon)).Field(ENGINE_FIELD(m_onSprite)).Field(ENGINE_FIELD(m_offSprite));
}

void MuteToggle::OnStart() {
    ShowSetting();
}

void MuteToggle::OnToggle() {
    engine::AudioSystem& audio = GetGameObject().GetWorld().GetSystem<engine::AudioSystem>();
    audio.SetMuted(!audio.Muted());
    // Heard only when the press turned the sound on.
    audio.Play("Tap");
    ShowSetting();
}

// Without an icon nothing is drawn, though the press still flips the setting.
void MuteToggle::ShowSetting() {
    if (engine::ui::Image* icon = m_icon.Get()) {
        icon->SetSpriteName(GetGameObject().GetWorld().GetSystem<engine::AudioSystem>().Muted() ? m_offSprite
                                                                                                : m_onSprite);
    }
}
