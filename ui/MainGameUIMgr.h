// The window manager: loads each window from its template on first use, keeps it under the UI
// canvas, and shows, hides and hands out windows by name.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "ui/UIWindow.h"

#include <string>
#include <unordered_map>

// One per game scene. A window's template is the resource "UI/NAME"; its root carries the window
// component. Windows stay in the cache, loaded and parented under the canvas, for the life of the
// manager; a new scene brings a new manager with an empty cache. A window that other code destroyed
// is loaded afresh on the next request.
class MainGameUIMgr : public engine::Component {
public:
    // The scene's manager, found on demand (a destroyed one counts as missing); null when the
    // scene has none.
    static MainGameUIMgr* Instance();

    // The window of that name, loaded and hidden on first request; null, with an error line, when
    // the template is missing or carries no window.
    UIWindow* GetUI(const std::string& uiName);
    // Shows the window above every other one and returns its component of type T (null when it has
    // none, or there is no such window).
    template <class T>
    T* ShowUI(const std::string& uiName) {
        UIWindow* window = GetUI(uiName);
        if (window == nullptr) {
            return nullptr;
        }
        window->Show();
        window->GetTransform().SetAsLastSibling();
        return window->GetGameObject().GetComponent<T>();
    }
    // Hides a loaded window; for any other name, an error line and nothing else.
    void CloseUI(const std::string& uiName);

    engine::Handle<engine::Camera> UICamera;
    engine::Handle<engine::ui::Canvas> UICavas;

    static void Reflect(engine::TypeBuilder<MainGameUIMgr>& type);

private:
    static inline engine::Handle<MainGameUIMgr> m_instance;
    std::unordered_map<std::string, engine::Handle<UIWindow>> m_UIs;
};
