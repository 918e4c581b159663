// A game scene's UI for window tests: the real templates, a canvas and the window manager, a
// scripted pointer, and a record of what the windows send on the bus.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/event/EventListener.h"
#include "tests/support/Fixtures.h"
#include "ui/MainGameUIMgr.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace topple::test {

class WindowFixture : public ::testing::Test {
protected:
    // Steps of an eighth of a second add up exactly, so timings can be checked to the frame.
    static constexpr float kStep = 0.125f;

    void SetUp() override {
        engine::GameObject& canvas = world.CreateGameObject<engine::ui::RectTransform>("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        manager = &world.CreateGameObject("UIMgr").AddComponent<MainGameUIMgr>();
        manager->UICavas = canvas.GetComponent<engine::ui::Canvas>();
    }

    void Run(float seconds) { world.Run(static_cast<int>(seconds / kStep + 0.5f), kStep); }

    // Collects the payloads of one event id.
    void Record(int eventId) {
        listener.ListenForEvent(eventId, [this, eventId](const std::any& payload) {
            sent.push_back({eventId, payload});
            return std::optional<Zor::Event::EventResult>();
        });
    }
    int SentCount(int eventId) const {
        int count = 0;
        for (const auto& event : sent) {
            count += event.id == eventId ? 1 : 0;
        }
        return count;
    }

    void TapScreen(const glm::vec2& at) {
        script.Queue(engine::InputEvent::PointerDown(at));
        world.Step(kStep);
        script.Queue(engine::InputEvent::PointerUp(at));
        world.Step(kStep);
    }

    engine::Transform& Part(const UIWindow& window, const std::string& path) const {
        engine::Transform* part = window.GetTransform().Find(path);
        EXPECT_NE(part, nullptr) << path;
        return *part;
    }
    bool Active(const UIWindow& window, const std::string& path) const {
        return Part(window, path).GetGameObject().ActiveSelf();
    }

    struct Sent {
        int id;
        std::any payload;
    };

    engine::LogCapture log;
    engine::World world{engine::WorldSettings{.contentDir = ContentDir()}};
    engine::Replay& script =
        world.GetSystem<engine::InputSystem>().Attach(std::make_unique<engine::Replay>());
    MainGameUIMgr* manager = nullptr;
    Zor::Event::EventListener listener;
    std::vector<Sent> sent;
};

} // namespace topple::test
