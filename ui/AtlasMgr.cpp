/*
 * Turns two atlas names set in content into sprite atlases through the world's UiSystem, with the
 * component that holds the names cached in a static handle.
 */
#include "ui/AtlasMgr.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

ENGINE_REGISTER_COMPONENT(AtlasMgr, "AtlasMgr");

void AtlasMgr::Reflect(engine::TypeBuilder<AtlasMgr>& type) {
    type.Field(ENGINE_FIELD(FlagAtlas)).Field(ENGINE_FIELD(RankIconAtlas));
}

AtlasMgr* AtlasMgr::Instance() {
    // A destroyed component reads as null here, so the next call searches the current world again.
    if (m_instance.Get() == nullptr) {
        engine::World* world = engine::World::TryCurrent();
        m_instance = world != nullptr ? world->FindFirst<AtlasMgr>() : nullptr;
    }
    return m_instance.Get();
}

const engine::ui::SpriteAtlas* AtlasMgr::GetFlagAtlas() const {
    // An empty name gives null without asking the UiSystem.
    return FlagAtlas.empty()
               ? nullptr
               : GetGameObject().GetWorld().GetSystem<engine::ui::UiSystem>().FindAtlas(FlagAtlas);
}

const engine::ui::SpriteAtlas* AtlasMgr::GetRankIconAtlas() const {
    return RankIconAtlas.empty()
               ? nullptr
               : GetGameObject().GetWorld().GetSystem<engine::ui::UiSystem>().FindAtlas(RankIconAtlas);
}
