// The holder of the flag and rank-icon sprite atlases, found in the scene on demand.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/ui/SpriteAtlas.h"

#include <string>

// The two atlases are named in the scene ("content/atlases/NAME.json") and read on first use.
class AtlasMgr : public engine::Component {
public:
    // The scene's first AtlasMgr (a destroyed one counts as missing); null when there is none.
    static AtlasMgr* Instance();

    std::string FlagAtlas;
    std::string RankIconAtlas;

    // The named atlases; null, reported once, when they cannot be read.
    const engine::ui::SpriteAtlas* GetFlagAtlas() const;
    const engine::ui::SpriteAtlas* GetRankIconAtlas() const;

    static void Reflect(engine::TypeBuilder<AtlasMgr>& type);

private:
    static inline engine::Handle<AtlasMgr> m_instance;
};
