// What a component header needs to declare reflected fields, without the content file library.
#pragma once

#include "engine/core/Asset.h"

namespace engine {

template <class T>
class TypeBuilder;

} // namespace engine

// Names a member once, as the field `t.Field(ENGINE_FIELD(m_speed))` that content sets under
// "m_speed". The accessor is written inside the component's own Reflect, so private members work.
#define ENGINE_FIELD(member)                                                                                 \
#member, [](auto& self) -> auto& {                                                                       \
        return self.member;                                                                                  \
    }
