// Base of the UI components that change what a canvas shows, so that a canvas knows when to look again.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace engine::ui {

// Every change that can alter a canvas's draw list without moving a transform (a colour, a
// sprite, a text, an opacity, a component switched on or off, added or removed) bumps one
// counter; canvases compare it with the value they last saw. Subclasses that override OnEnable or
// OnDisable call these versions too.
class UiElement : public Component {
public:
    enum class Kind : std::uint8_t { Graphic, Group, Mask };

    Kind ElementKind() const { return m_kind; }

    static std::uint64_t Changes() { return s_changes; }
    // For changes made outside a setter, such as fields written by hand.
    static void NoteChange() { ++s_changes; }

    void OnEnable() override { NoteChange(); }
    void OnDisable() override { NoteChange(); }

protected:
    explicit UiElement(Kind kind) : m_kind(kind) {}

private:
    static inline std::uint64_t s_changes = 0;
    Kind m_kind;
};

} // namespace engine::ui
