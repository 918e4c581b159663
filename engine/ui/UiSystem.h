// The world's UI service: fits the canvases to the screen, routes the pointer to UI elements by a
// raycast of what lies under it, and keeps the sprite atlases.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/input/InputBackend.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/SpriteAtlas.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine::ui {

class Canvas;
class Graphic;

// One element under a screen point.
struct RaycastResult {
    Handle<GameObject> gameObject;
    Handle<Graphic> graphic;
    // The element's place in its canvas's drawing order (higher is drawn later, above).
    int depth = 0;
    int sortingOrder = 0;
    glm::vec2 screenPosition{0.0f};
};

// Runs after the input system in the input phase: every canvas is fitted and its draw list
// brought up to date, then the frame's pointer changes become UI events (see PointerEvents.h).
// The raycast and the hover and press bookkeeping keep their storage, so a frame allocates
// nothing once they have grown. The pointer acts like a mouse: it is over whatever lies under its
// last position, pressed or not.
class UiSystem final : public System {
public:
    explicit UiSystem(World& world) : m_world(world) {}

    int Order() const override { return SystemOrder::UiEvents; }
    void ReadInput() override;

    // The current world's UI system, made on first use.
    static UiSystem& Current();

    // Turns one frame's pointer state into events; ReadInput calls it with the input system's.
    // Down and up in one frame are a tap, unless the pointer is still held (released and pressed
    // again). Nothing is cast while the pointer rests and no draw list changed.
    void ProcessPointer(bool down, bool held, bool up, const glm::vec2& position);

    // Fits every canvas to the screen and brings its draw list up to date; the renderer calls it
    // before drawing, after the frame's changes.
    void Prepare();
    // Live canvases, in drawing order.
    const std::vector<Canvas*>& Canvases() const { return m_canvases; }
    ScreenInfo Screen() const;

    // Every element under a screen point, topmost first: skips inactive and disabled elements,
    // those that are not raycast targets, those under a group that blocks no raycasts, and those
    // outside a mask. Canvases are prepared first. `results` is cleared first.
    void RaycastAll(const glm::vec2& point, std::vector<RaycastResult>& results);

    GameObject* SelectedGameObject() const { return m_selected.Get(); }
    // Deselects the selected object and selects `object` (or nothing).
    void SetSelectedGameObject(GameObject* object);
    // The element the pointer is over, or null.
    GameObject* HoveredGameObject() const { return m_hovered.empty() ? nullptr : m_hovered.front().Get(); }

    // The atlas "content/atlases/NAME.json", read once; null, reported once, when it cannot be.
    const SpriteAtlas* FindAtlas(const std::string& name);
    // A sprite of an atlas; null, reported once per name, when there is none.
    const Sprite* FindSprite(const std::string& atlas, const std::string& sprite);

private:
    friend class Canvas;
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void SortCanvases();

    void Raycast(const glm::vec2& point, std::vector<RaycastResult>& results);
    void Hover(GameObject* target);
    void Press(GameObject* target);
    void Release(GameObject* target);

    World& m_world;
    std::vector<Canvas*> m_canvases;
    std::vector<RaycastResult> m_results;
    std::vector<int> m_hits;

    PointerEventData m_event;
    // The objects the pointer is over, from the element under it up to its root.
    std::vector<Handle<GameObject>> m_hovered;
    std::vector<GameObject*> m_chain;
    Handle<GameObject> m_pressed;
    Handle<GameObject> m_selected;
    bool m_pressing = false;
    glm::vec2 m_lastPosition{0.0f};
    // Counts draw-list changes; the value at the last routing tells whether to cast again.
    std::uint64_t m_listChanges = 0;
    std::uint64_t m_routedLists = 0;
    bool m_routed = false;

    std::map<std::string, std::unique_ptr<SpriteAtlas>, std::less<>> m_atlases;
    std::set<std::string, std::less<>> m_reported;
};

} // namespace engine::ui
