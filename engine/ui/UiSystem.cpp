/*
 * Finds what lies under the pointer and turns pointer changes into calls on the components there.
 * ReadInput prepares the canvases, then ProcessPointer casts, updates the hover chain and handles
 * press and release, passing one shared event record to the handlers. Objects remembered between
 * frames are held as handles and checked for null before use, since handlers and game code may
 * remove them. m_listChanges ties the parts together: canvas changes bump it, and a new value
 * forces a fresh cast even when the pointer rests. Atlases are cached by name.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine::ui {
namespace {

// Calls `method` on every live component of `object` that takes the event; false when none does.
template <class I, class... Args>
bool Execute(GameObject& object, void (I::*method)(Args...), const std::remove_reference_t<Args>&... args) {
    bool taken = false;
    // By index: a handler may add components to the object.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component* component = object.Components()[i].get();
        if (!component->IsActiveAndEnabled()) {
            continue;
        }
        // A component takes an event by deriving from its handler interface. The loop goes on
        // after a match, so several components of one object can receive the same event.
        if (auto* handler = dynamic_cast<I*>(component)) {
            (handler->*method)(args...);
            taken = true;
        }
    }
    return taken;
}

// The first object from `object` upward with a live component that takes the event.
template <class I>
GameObject* HandlerOf(GameObject* object) {
    // The search starts at the object itself, and a null object gives null.
    for (Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr;
         t = t->Parent()) {
        for (const auto& component : t->GetGameObject().Components()) {
            if (component->IsActiveAndEnabled() && dynamic_cast<I*>(component.get()) != nullptr) {
                return &t->GetGameObject();
            }
        }
    }
    return nullptr;
}

} // namespace

UiSystem& UiSystem::Current() {
    return World::Current().GetSystem<UiSystem>();
}

ScreenInfo UiSystem::Screen() const {
    const auto* input = m_world.FindSystem<InputSystem>();
    return input != nullptr ? input->Screen() : kHeadlessScreen;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // Adding a canvas twice has no effect, so it is neither drawn nor cast against twice.
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) == m_canvases.end()) {
        m_canvases.push_back(&canvas);
        SortCanvases();
    }
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(m_canvases, &canvas);
    // Makes the next ProcessPointer cast again, so that a resting pointer leaves the removed
    // canvas's elements.
    ++m_listChanges;
}

void UiSystem::SortCanvases() {
    // Stable, so canvases of equal order keep their relative places: A(0), B(1), C(0) become A, C,
    // B, and a raycast visits B, C, A.
    std::stable_sort(m_canvases.begin(), m_canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    ++m_listChanges;
}

void UiSystem::Prepare() {
    const ScreenInfo screen = Screen();
    for (Canvas* canvas : m_canvases) {
        if (canvas->Prepare(screen)) {
            ++m_listChanges;
        }
    }
}

void UiSystem::ReadInput() {
    // Comes before the pointer is processed, so that the cast sees this frame's draw lists.
    Prepare();
    if (const auto* input = m_world.FindSystem<InputSystem>()) {
        ProcessPointer(input->PointerDown(), input->PointerHeld(), input->PointerUp(),
                       input->PointerPosition());
    }
}

void UiSystem::ProcessPointer(bool down, bool held, bool up, const glm::vec2& position) {
    // With the pointer still and no list changed, what lies under it is what lay there before.
    if (m_routed && !down && !up && position == m_lastPosition && m_routedLists == m_listChanges) {
        return;
    }
    // False until the first call, so that call casts even if the pointer sits at the initial (0,
    // 0).
    m_routed = true;
    m_routedLists = m_listChanges;
    Raycast(position, m_results);
    GameObject* target = m_results.empty() ? nullptr : m_results.front().gameObject.Get();
    // Must be taken before m_lastPosition is overwritten: moving from (10, 10) to (13, 9) gives
    // (3, -1).
    m_event.delta = position - m_lastPosition;
    m_event.position = position;
    m_event.hovered = target;
    m_lastPosition = position;
    // Hover goes first, so an element gets its enter event before a press in the same frame.
    Hover(target);
    // Still held means the release ended an earlier press and a new one began, so Release runs
    // first. In the other branch, down and up together run Press and then Release, which makes a
    // tap.
    if (down && up && held) {
        // Released and pressed again within the frame.
        Release(target);
        Press(target);
    } else {
        if (down) {
            Press(target);
        }
        if (up) {
            Release(target);
        }
    }
}

// Compares the chain from the target up to its root with the previous one. Moving between two
// children of one parent sends exit to the first and enter to the second, while the parent, in
// both chains, gets neither. Exits are sent before enters, and a null target gives an empty chain,
// so all that was hovered exits.
void UiSystem::Hover(GameObject* target) {
    m_chain.clear();
    for (Transform* t = target != nullptr ? &target->GetTransform() : nullptr; t != nullptr;
         t = t->Parent()) {
        m_chain.push_back(&t->GetGameObject());
    }
    for (const Handle<GameObject>& handle : m_hovered) {
        GameObject* object = handle.Get();
        if (object != nullptr && std::find(m_chain.begin(), m_chain.end(), object) == m_chain.end()) {
            Execute(*object, &IPointerExitHandler::OnPointerExit, m_event);
        }
    }
    for (GameObject* object : m_chain) {
        const bool wasOver = std::any_of(m_hovered.begin(), m_hovered.end(),
                                         [object](const Handle<GameObject>& h) { return h.Get() == object; });
        if (!wasOver) {
            Execute(*object, &IPointerEnterHandler::OnPointerEnter, m_event);
        }
    }
    // Stored target first, which is the entry HoveredGameObject reads.
    m_hovered.resize(m_chain.size());
    for (std::size_t i = 0; i < m_chain.size(); ++i) {
        m_hovered[i] = m_chain[i];
    }
}

void UiSystem::Press(GameObject* target) {
    m_event.pressPosition = m_event.position;
    // Selects the nearest object upward that takes selection; pressing where there is none clears
    // the selection.
    SetSelectedGameObject(HandlerOf<ISelectHandler>(target));
    GameObject* pressed = nullptr;
    // The down event climbs from the target and stops at the first object that takes it.
    for (Transform* t = target != nullptr ? &target->GetTransform() : nullptr; t != nullptr;
         t = t->Parent()) {
        if (Execute(t->GetGameObject(), &IPointerDownHandler::OnPointerDown, m_event)) {
            pressed = &t->GetGameObject();
            break;
        }
    }
    // With no taker for the down event, the nearest click handler counts as pressed, so an element
    // that handles just clicks still works.
    if (pressed == nullptr) {
        pressed = HandlerOf<IPointerClickHandler>(target);
    }
    m_event.pressed = pressed;
    m_pressed = pressed;
    m_pressing = true;
}

void UiSystem::Release(GameObject* target) {
    // An up without a preceding Press is ignored.
    if (!m_pressing) {
        return;
    }
    m_pressing = false;
    GameObject* pressed = m_pressed.Get();
    // Cleared before the handlers run, so they find no press in progress.
    m_pressed.Reset();
    m_event.pressed = pressed;
    if (pressed != nullptr) {
        // The up event goes to the pressed object even if the pointer has since moved off it.
        Execute(*pressed, &IPointerUpHandler::OnPointerUp, m_event);
        // A click needs the release to lead up to the same object: pressing a button's label and
        // releasing on its icon clicks, releasing outside does not.
        if (HandlerOf<IPointerClickHandler>(target) == pressed) {
            Execute(*pressed, &IPointerClickHandler::OnPointerClick, m_event);
        }
    }
    m_event.pressed = nullptr;
}

void UiSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* previous = m_selected.Get();
    if (previous == object) {
        return;
    }
    // Stored before the callbacks, so a handler that asks for the selection already sees the new
    // object.
    m_selected = object;
    if (previous != nullptr) {
        Execute(*previous, &IDeselectHandler::OnDeselect);
    }
    if (object != nullptr) {
        Execute(*object, &ISelectHandler::OnSelect);
    }
}

void UiSystem::RaycastAll(const glm::vec2& point, std::vector<RaycastResult>& results) {
    Prepare();
    Raycast(point, results);
}

void UiSystem::Raycast(const glm::vec2& point, std::vector<RaycastResult>& results) {
    results.clear();
    // Canvases are sorted in drawing order, so walking them backwards puts the topmost canvas's
    // hits first.
    for (auto it = m_canvases.rbegin(); it != m_canvases.rend(); ++it) {
        const DrawList& list = (*it)->GetDrawList();
        m_hits.clear();
        list.Raycast(point, m_hits);
        for (int index : m_hits) {
            // The draw list keeps const pointers, while the result hands out a handle to a mutable
            // graphic.
            auto* graphic = const_cast<Graphic*>(list.Items()[static_cast<std::size_t>(index)].graphic);
            results.push_back({graphic->GetGameObject(), graphic, index, (*it)->SortingOrder(), point});
        }
    }
}

const SpriteAtlas* UiSystem::FindAtlas(const std::string& name) {
    if (auto it = m_atlases.find(name); it != m_atlases.end()) {
        return it->second.get();
    }
    std::unique_ptr<SpriteAtlas> atlas;
    const std::string where = "atlases/" + name + ".json";
    // The name becomes part of a path under the content directory, so it is checked before
    // anything is loaded.
    if (!IsSafeContentPath(name)) {
        Log::Error("[SpriteAtlas] - \"" + name + "\" is not an atlas name.");
    } else {
        std::string error;
        if (auto loaded = SpriteAtlas::Load(m_world.Settings().contentDir / (where), error)) {
            atlas = std::make_unique<SpriteAtlas>(std::move(*loaded));
        } else {
            Log::Error("[SpriteAtlas] - " + where + ": " + error);
        }
    }
    // A failure is stored as a null entry, so later calls return null without reading the file or
    // logging again.
    return m_atlases.emplace(name, std::move(atlas)).first->second.get();
}

const Sprite* UiSystem::FindSprite(const std::string& atlas, const std::string& sprite) {
    const SpriteAtlas* found = FindAtlas(atlas);
    if (found == nullptr) {
        return nullptr;
    }
    const Sprite* result = found->Find(sprite);
    // insert() succeeds just the first time for a given "atlas/sprite" key, which limits the log
    // to one line per missing sprite.
    if (result == nullptr && m_reported.insert(atlas + "/" + sprite).second) {
        Log::Error("[SpriteAtlas] - \"" + atlas + "\" has no sprite \"" + sprite + "\".");
    }
    return result;
}

} // namespace engine::ui
