#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::GameObject;
using engine::Handle;
using engine::LogLevel;
using engine::World;

enum class Mode { Walk, Run, Swim };
const bool g_modeNames =
    engine::RegisterEnum<Mode>({{"Walk", Mode::Walk}, {"Run", Mode::Run}, {"Swim", Mode::Swim}});

class Target : public engine::Component {
public:
    int Count = 0;
    static void Reflect(engine::TypeBuilder<Target>& t) { t.Field("Count", &Target::Count); }
};
ENGINE_REGISTER_COMPONENT(Target, "Target");

// One field of every kind content can set.
class Tuning : public engine::Component {
public:
    float Speed = 1.5f;
    int Lives = 3;
    bool Loop = false;
    std::string Label = "none";
    Mode m_mode = Mode::Walk;
    glm::vec2 Offset{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};
    engine::Color Tint = engine::Color::White();
    glm::quat Turn{1, 0, 0, 0};
    Handle<GameObject> Other;
    Handle<engine::Transform> Anchor;
    Handle<Target> Aim;
    std::vector<Handle<Target>> Targets;
    std::vector<float> Steps;

    static void Reflect(engine::TypeBuilder<Tuning>& t) {
        t.Field("Speed", &Tuning::Speed)
            .Field("Lives", &Tuning::Lives)
            .Field("Loop", &Tuning::Loop)
            .Field("Label", &Tuning::Label)
            .Field("m_mode", &Tuning::m_mode)
            .Field("Offset", &Tuning::Offset)
            .Field("Direction", &Tuning::Direction)
            .Field("Tint", &Tuning::Tint)
            .Field("Turn", &Tuning::Turn)
            .Field("Other", &Tuning::Other)
            .Field("Anchor", &Tuning::Anchor)
            .Field("Aim", &Tuning::Aim)
            .Field("Targets", &Tuning::Targets)
            .Field("Steps", &Tuning::Steps);
    }
};
ENGINE_REGISTER_COMPONENT(Tuning, "Tuning");

class Content : public ::testing::Test {
protected:
    topple::test::TempFolder folder;
    std::unique_ptr<World> world;

    void SetUp() override {
        world = std::make_unique<World>(engine::WorldSettings{.contentDir = folder.Path()});
    }
    void Resource(const std::string& path, const std::string& json) {
        folder.Write("resources/" + path + ".json", json);
    }
};

const char* kLevel = R"({
  "name": "Level", "id": "root",
  "components": [{"type": "Tuning", "fields": {
      "Speed": 4, "Lives": 7, "Loop": true, "Label": "book", "m_mode": "Run",
      "Offset": [1, 2], "Direction": {"x": 1}, "Tint": "#ff8000", "Turn": [0, 90, 0],
      "Other": {"ref": "page2"}, "Anchor": {"ref": "page1"}, "Aim": {"ref": "t2"},
      "Targets": [{"ref": "t1"}, {"ref": "page2"}, null], "Steps": [0.5, 1]}}],
  "children": [
    {"name": "Page1", "id": "page1", "position": [0, 1, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Target", "id": "t1", "fields": {"Count": 1}}]},
    {"name": "Page2", "id": "page2", "active": false, "tag": "Ground", "layer": "UI",
     "components": [{"type": "Target", "id": "t2", "enabled": false, "fields": {"Count": 2}}]}
  ]
})";

TEST_F(Content, TemplateSetsEveryKindOfField) {
    Resource("Levels/Level_1", kLevel);
    engine::LogCapture log;
    GameObject* level = world->Resources().Load("Levels/Level_1");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_TRUE(level->IsTemplate());
    EXPECT_EQ(world->LiveObjectCount(), 0u);

    Tuning* tuning = world->Clone(*level->GetComponent<Tuning>());
    ASSERT_NE(tuning, nullptr);
    GameObject& copy = tuning->GetGameObject();
    EXPECT_FALSE(copy.IsTemplate());
    EXPECT_EQ(tuning->Speed, 4.0f);
    EXPECT_EQ(tuning->Lives, 7);
    EXPECT_TRUE(tuning->Loop);
    EXPECT_EQ(tuning->Label, "book");
    EXPECT_EQ(tuning->m_mode, Mode::Run);
    EXPECT_EQ(tuning->Offset, glm::vec2(1, 2));
    EXPECT_EQ(tuning->Direction, glm::vec3(1, 0, 0));
    EXPECT_EQ(tuning->Tint, engine::Color(1.0f, 128.0f / 255.0f, 0.0f));
    EXPECT_NEAR(engine::math::ToEuler(tuning->Turn).y, 90.0f, 1e-3f);
    ASSERT_EQ(tuning->Steps.size(), 2u);

    // Every reference points into the copy, not into the template.
    GameObject* page1 =
        copy.GetTransform().Find("Page1") ? &copy.GetTransform().Find("Page1")->GetGameObject() : nullptr;
    GameObject* page2 = &copy.GetTransform().Find("Page2")->GetGameObject();
    ASSERT_NE(page1, nullptr);
    EXPECT_EQ(tuning->Other.Get(), page2);
    EXPECT_EQ(tuning->Anchor.Get(), &page1->GetTransform());
    EXPECT_EQ(tuning->Aim.Get(), page2->GetComponent<Target>());
    ASSERT_EQ(tuning->Targets.size(), 3u);
    EXPECT_EQ(tuning->Targets[0].Get(), page1->GetComponent<Target>());
    EXPECT_EQ(tuning->Targets[1].Get(), page2->GetComponent<Target>());
    EXPECT_FALSE(tuning->Targets[2]);

    EXPECT_FALSE(page2->ActiveSelf());
    EXPECT_EQ(page2->Tag(), "Ground");
    EXPECT_EQ(page2->Layer(), engine::Layers::NameToLayer("UI"));
    EXPECT_FALSE(page2->GetComponent<Target>()->Enabled());
    EXPECT_NEAR(page1->GetTransform().LocalEulerAngles().x, 90.0f, 1e-3f);
}

TEST_F(Content, CloneRemapsInsideAndKeepsOutside) {
    GameObject& outside = world->CreateGameObject("Outside");
    Target& outsideTarget = outside.AddComponent<Target>();
    GameObject& original = world->CreateGameObject("Original");
    original.GetTransform().SetPosition({3, 0, 0});
    GameObject& inner = world->CreateGameObject("Inner", &original.GetTransform());
    Tuning& tuning = original.AddComponent<Tuning>();
    tuning.Aim = &inner.AddComponent<Target>();
    tuning.Targets = {&outsideTarget, tuning.Aim};
    tuning.Other = outside;
    tuning.Anchor = &original.GetTransform();

    GameObject& copy = world->Clone(original);
    Tuning* copied = copy.GetComponent<Tuning>();
    GameObject& copiedInner = copy.GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(copied->Aim.Get(), copiedInner.GetComponent<Target>());
    EXPECT_EQ(copied->Targets[0].Get(), &outsideTarget);
    EXPECT_EQ(copied->Targets[1].Get(), copiedInner.GetComponent<Target>());
    EXPECT_EQ(copied->Other.Get(), &outside);
    EXPECT_EQ(copied->Anchor.Get(), &copy.GetTransform());
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(3, 0, 0));
    EXPECT_NE(copy.GetInstanceID(), original.GetInstanceID());
    // The copy is live at once: its creation steps ran inside the call.
    EXPECT_TRUE(copiedInner.ActiveInHierarchy());
}

TEST_F(Content, NestedTemplatesAndScenes) {
    Resource("Parts/Page", R"({"name": "Page", "components": [{"type": "Target", "fields": {"Count": 5}}]})");
    folder.Write("scenes/Game.json", R"({"objects": [
        {"name": "Book", "children": [{"template": "Parts/Page", "id": "p", "position": [0, 2, 0]},
                                      {"template": "Parts/Page", "name": "Second"}]},
        {"name": "Aimer", "components": [{"type": "Tuning", "fields": {"Aim": {"ref": "p"}}}]}]})");
    engine::LogCapture log;
    ASSERT_TRUE(world->LoadSceneNow("Game"));
    EXPECT_TRUE(log.Lines().empty());
    Tuning* aimer = world->FindFirst<Tuning>();
    ASSERT_NE(aimer, nullptr);
    ASSERT_TRUE(aimer->Aim);
    EXPECT_EQ(aimer->Aim->Count, 5);
    EXPECT_EQ(aimer->Aim->GetTransform().Path(), "Book/Page");
    EXPECT_EQ(aimer->Aim->GetTransform().Position(), glm::vec3(0, 2, 0));
    EXPECT_EQ(world->FindAll<Target>().size(), 2u);
    EXPECT_EQ(world->SceneName(), "Game");

    // Loading again replaces the scene: old handles read as missing.
    Handle<Tuning> old(aimer);
    ASSERT_TRUE(world->LoadSceneNow("Game"));
    EXPECT_FALSE(old);
    EXPECT_EQ(world->FindAll<Target>().size(), 2u);
}

struct BadCase {
    const char* name;
    std::string_view json;
    const char* error; // how the line goes on after "[Content] - FILE: "
};

const BadCase kBadCases[] = {
    {"bad JSON", R"({"name": )", "bad JSON at line 1, column 10: syntax error while parsing value"},
    {"number too large for a double", "{\"name\": \"A\",\n \"position\": [1e400, 0, 0]}",
     "bad JSON at line 2, column 19: number overflow parsing '1e400'"},
    {"negative number too large for a double", R"({"name": "A", "scale": -1e999})",
     "bad JSON at line 1, column 29: number overflow parsing '-1e999'"},
    {"NUL byte", std::string_view("{\"name\": \"A\"}\0\"rest\"", 19),
     "bad JSON at line 1, column 14: a NUL byte"},
    {"unknown component", R"({"name": "A", "components": [{"type": "Nope"}]})",
     "A: unknown component \"Nope\""},
    {"unknown field", R"({"name": "A", "components": [{"type": "Tuning", "fields": {"Sped": 1}}]})",
     "A Tuning.Sped: unknown field"},
    {"wrong type",
     R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Tuning", "fields": {"Speed": "fast"}}]}]})",
     "A/B Tuning.Speed: expected a number"},
    {"not a whole number", R"({"name": "A", "components": [{"type": "Tuning", "fields": {"Lives": 2.5}}]})",
     "A Tuning.Lives: expected a whole number"},
    {"whole number too large",
     R"({"name": "A", "components": [{"type": "Tuning", "fields": {"Lives": 99999999999}}]})",
     "A Tuning.Lives: expected a whole number"},
    {"whole float too large",
     R"({"name": "A", "components": [{"type": "Tuning", "fields": {"Lives": 3e10}}]})",
     "A Tuning.Lives: expected a whole number"},
    {"enum number too large",
     R"({"name": "A", "components": [{"type": "Tuning", "fields": {"m_mode": 4294967297}}]})",
     "A Tuning.m_mode: expected a whole number"},
    {"unknown enum name", R"({"name": "A", "components": [{"type": "Tuning", "fields": {"m_mode": "Fly"}}]})",
     "A Tuning.m_mode: \"Fly\" is not a value of Mode"},
    {"dangling reference",
     R"({"name": "A", "components": [{"type": "Tuning", "fields": {"Aim": {"ref": "x"}}}]})",
     "A Tuning.Aim: reference \"x\" names nothing in this file"},
    {"wrong-type reference",
     R"({"name": "A", "id": "a", "components": [{"type": "Tuning", "fields": {"Aim": {"ref": "a"}}}]})",
     "A Tuning.Aim: reference \"a\" is not a Target"},
    {"bad list item", R"({"name": "A", "components": [{"type": "Tuning", "fields": {"Steps": [1, "x"]}}]})",
     "A Tuning.Steps: item 1: expected a number"},
    {"short vector", R"({"name": "A", "position": [1, 2]})", "A: \"position\": expected a list of 3 numbers"},
    {"bad layer", R"({"name": "A", "layer": "Nowhere"})",
     "A: \"layer\" must name a layer or be a number from 0 to 31"},
    {"layer number too large", R"({"name": "A", "layer": 4294967297})",
     "A: \"layer\" must name a layer or be a number from 0 to 31"},
    {"missing template", R"({"name": "A", "children": [{"template": "Gone"}]})",
     "A/GameObject: template \"Gone\" could not be loaded"},
};

TEST_F(Content, EachBadContentCaseIsOneErrorAndLoadingGoesOn) {
    for (const BadCase& bad : kBadCases) {
        SCOPED_TRACE(bad.name);
        const std::string path = std::string("Bad/") + std::to_string(&bad - kBadCases);
        Resource(path, std::string(bad.json));
        engine::LogCapture log;
        GameObject* root = world->Resources().Load(path);
        const std::string file = (folder.Path() / "resources" / (path + ".json")).string();
        std::vector<std::string> errors = log.Texts(LogLevel::Error);
        if (std::string(bad.name) == "missing template") {
            // The missing file is named first, then the object that wanted it.
            ASSERT_EQ(errors.size(), 2u);
            errors.erase(errors.begin());
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("[Content] - " + file + ": ", 0), 0u) << errors[0];
        const std::string detail = errors[0].substr(std::min(errors[0].size(), file.size() + 14));
        EXPECT_EQ(detail.rfind(bad.error, 0), 0u) << detail;
        if (root != nullptr) {
            if (Tuning* tuning = root->GetComponent<Tuning>()) {
                // The bad field keeps its default.
                EXPECT_EQ(tuning->Speed, 1.5f);
                EXPECT_EQ(tuning->Lives, 3);
                EXPECT_FALSE(tuning->Aim);
                EXPECT_TRUE(tuning->Steps.empty());
            }
        }
    }
}

TEST_F(Content, MissingFilesAndUnsafePaths) {
    engine::LogCapture log;
    EXPECT_EQ(world->Resources().Load("UI/Nothing"), nullptr);
    EXPECT_EQ(world->Resources().Load("../outside"), nullptr);
    EXPECT_EQ(world->Resources().Load("/etc/passwd"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_FALSE(world->LoadSceneNow("NoScene"));
    EXPECT_FALSE(world->SceneExists("../scenes/x"));
}

TEST_F(Content, AFileThatIsNotASceneFailsAndTheSceneStays) {
    folder.Write("scenes/Good.json", R"({"objects": [{"name": "Kept"}]})");
    ASSERT_TRUE(world->LoadSceneNow("Good"));
    for (const char* text : {"null", R"({"objects": {}})", "[]", R"({"objects": null})", R"("objects")"}) {
        SCOPED_TRACE(text);
        folder.Write("scenes/Odd.json", text);
        engine::LogCapture log;
        EXPECT_FALSE(world->LoadSceneNow("Odd"));
        const std::string file = (folder.Path() / "scenes/Odd.json").string();
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  (std::vector<std::string>{
                      "[Content] - " + file + ": a scene is {\"objects\": [...]}",
                      "[World] - Scene \"Odd\" could not be loaded; the current scene stays."}));
        EXPECT_EQ(world->SceneName(), "Good");
        ASSERT_EQ(world->RootObjects().size(), 1u);
        EXPECT_EQ(world->RootObjects()[0]->Name(), "Kept");
    }
}

TEST_F(Content, TemplatesAreReadOnceAndCannotBeDestroyed) {
    Resource("One", R"({"name": "One"})");
    GameObject* first = world->Resources().Load("One");
    folder.Write("resources/One.json", R"({"name": "Changed"})");
    EXPECT_EQ(world->Resources().Load("One"), first);
    engine::LogCapture log;
    world->Destroy(*first);
    world->Step(0.01f);
    EXPECT_EQ(world->Resources().Load("One"), first);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(Content, DamagedFilesNeverCrashTheReader) {
    // Thousands of small corruptions of a valid level, plus a pathologically deep one.
    engine::RandomSource random(99);
    const std::string original = kLevel;
    const char alphabet[] = "{}[]\",:0123456789.-eE truefalsnul\"ref\"\x01";
    engine::LogCapture log;
    for (int round = 0; round < 2000; ++round) {
        std::string text = original;
        for (int edits = random.Range(1, 4); edits > 0; --edits) {
            const auto at = static_cast<std::size_t>(random.Range(0, static_cast<int>(text.size())));
            switch (random.Range(0, 3)) {
            case 0:
                text.erase(at, static_cast<std::size_t>(random.Range(1, 8)));
                break;
            case 1:
                text.insert(at, 1, alphabet[random.Range(0, sizeof alphabet - 1)]);
                break;
            default:
                text[at] = alphabet[random.Range(0, sizeof alphabet - 1)];
                break;
            }
        }
        const std::string path = "Fuzz/" + std::to_string(round);
        Resource(path, text);
        if (GameObject* root = world->Resources().Load(path)) {
            world->Clone(*root);
        }
    }
    std::string deep = R"({"name": "A", "children": [)";
    for (int i = 0; i < 5000; ++i) {
        deep += R"({"children": [)";
    }
    for (int i = 0; i < 5000; ++i) {
        deep += "]}";
    }
    Resource("Deep", deep + "]}");
    GameObject* root = world->Resources().Load("Deep");
    ASSERT_NE(root, nullptr);
    std::string cut = "A";
    for (int i = 0; i < 128; ++i) {
        cut += "/GameObject";
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[Content] - " + (folder.Path() / "resources/Deep.json").string() + ": " + cut +
                                 ": objects nested deeper than 128 levels are left out"));
    world->Step(0.01f);
    SUCCEED();
}

} // namespace
