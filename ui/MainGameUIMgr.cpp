/*
 * Creates windows by name and keeps them in a cache of handles. GetUI answers from the cache or
 * clones the template, and the window it creates is hidden until ShowUI or another caller shows
 * it. CloseUI hides a window without dropping it, so the next request gets the same one with its
 * state.
 */
#include "ui/MainGameUIMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT(MainGameUIMgr, "MainGameUIMgr");

void MainGameUIMgr::Reflect(engine::TypeBuilder<MainGameUIMgr>& type) {
    type.Field(ENGINE_FIELD(UICamera)).Field(ENGINE_FIELD(UICavas));
}

MainGameUIMgr* MainGameUIMgr::Instance() {
    if (m_instance.Get() == nullptr) {
        engine::World* world = engine::World::TryCurrent();
        m_instance = world != nullptr ? world->FindFirst<MainGameUIMgr>() : nullptr;
    }
    return m_instance.Get();
}

UIWindow* MainGameUIMgr::GetUI(const std::string& uiName) {
    if (auto it = m_UIs.find(uiName); it != m_UIs.end()) {
        if (UIWindow* cached = it->second.Get()) {
            return cached;
        }
        // The dead entry has to go, because emplace below does not replace an existing key and the
        // new window would not be cached.
        m_UIs.erase(it);
    }
    engine::World& world = GetGameObject().GetWorld();
    engine::GameObject* original = world.Resources().Load("UI/" + uiName);
    UIWindow* window = nullptr;
    if (original != nullptr) {
        engine::GameObject& clone = world.Clone(*original);
        window = clone.GetComponent<UIWindow>();
        if (window == nullptr) {
            // A clone without a window component would otherwise stay in the world with nothing
            // referring to it.
            world.Destroy(clone);
        }
    }
    if (window == nullptr) {
        // A failure is not cached, so the next request tries the load again and logs again.
        engine::Log::Error("No UIWindow can get , name = " + uiName);
        return nullptr;
    }
    if (engine::ui::Canvas* canvas = UICavas.Get()) {
        window->GetTransform().SetParent(&canvas->GetTransform(), false);
    }
    window->Hide();
    m_UIs.emplace(uiName, window);
    return window;
}

void MainGameUIMgr::CloseUI(const std::string& uiName) {
    // Looks only in the cache, so closing a window that was never requested does not load it.
    auto it = m_UIs.find(uiName);
    UIWindow* window = it != m_UIs.end() ? it->second.Get() : nullptr;
    if (window == nullptr) {
        engine::Log::Error("no this ui = " + uiName + " can close");
        return;
    }
    window->Hide();
}
