/*
 * Loads JSON templates and scenes into a world and checks the objects they give, the references
 * between them, the errors logged and the caps on depth, object count and file size. Small
 * component types are registered here so that content can name them and set their fields. The
 * fixture writes files into a temporary folder that its world reads as the content directory.
 * Resources().Load gives a template that is kept for later loads, Clone makes a live copy of it,
 * and LoadSceneNow replaces the current scene with a live one. Where errors matter, a LogCapture
 * is opened before the load.
 */
#include "engine/core/ContentSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::GameObject;
using engine::Handle;
using engine::LogLevel;
using engine::World;

enum class Mode { Walk, Run, Swim };
// The variable is there so that the names are registered during static initialization, before a
// test reads content that uses them.
const bool g_modeNames =
    engine::RegisterEnum<Mode>({{"Walk", Mode::Walk}, {"Run", Mode::Run}, {"Swim", Mode::Swim}});

// The component that references point to; Count tells one instance from another.
class Target : public engine::Component {
public:
    int Count = 0;
    static void Reflect(engine::TypeBuilder<Target>& t) { t.Field("Count", &Target::Count); }
};
ENGINE_REGISTER_COMPONENT(Target, "Target");

// An abstract base whose fields, named once from private members, pass to every derived shape.
class Shape : public engine::Component {
public:
    // Pure virtual, so Shape cannot be created. The tests that name "Shape" directly in content or
    // in AddComponent depend on this.
    virtual float Area() const = 0;
    const engine::Color& Fill() const { return m_fill; }
    int Order() const { return m_order; }
    static void Reflect(engine::TypeBuilder<Shape>& t) {
        // The key in content is the member's own name, so a file writes "m_fill" and "m_order".
        t.Field(ENGINE_FIELD(m_fill)).Field(ENGINE_FIELD(m_order));
    }

private:
    engine::Color m_fill = engine::Color::White();
    int m_order = 0;
};
// Registered although it has no instances: content that names it is told the type is abstract,
// where an unregistered name gives "unknown component".
ENGINE_REGISTER_COMPONENT(Shape, "Shape");

class Disc : public Shape {
public:
    float Area() const override { return m_radius * m_radius * 3.0f; }
    float Radius() const { return m_radius; }
    static void Reflect(engine::TypeBuilder<Disc>& t) {
        // Base<Shape>() brings in m_fill and m_order. NonNegative() applies to the field named
        // just before it, here m_radius.
        t.Base<Shape>().Field(ENGINE_FIELD(m_radius)).NonNegative();
    }

private:
    float m_radius = 1.0f;
};
ENGINE_REGISTER_COMPONENT(Disc, "Disc");

// One field of every kind content can set.
class Tuning : public engine::Component {
public:
    // The defaults are part of the tests: after a rejected value Speed must still be 1.5, Lives 3
    // and Size 1 on each axis.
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
    // A null entry in content keeps its place in the list as an empty handle.
    std::vector<Handle<Target>> Targets;
    std::vector<float> Steps;
    glm::vec3 Size{1.0f};
    // Typed by the abstract base, so a Disc fits here while a Target is refused.
    Handle<Shape> Outline;

    static void Reflect(engine::TypeBuilder<Tuning>& t) {
        // These strings are the keys that content may use; a key not named here is reported as an
        // unknown field. NonNegative() stands after Size and so covers its components, which is
        // why [1, -0.5, 1] is refused.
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
            .Field("Steps", &Tuning::Steps)
            .Field("Size", &Tuning::Size)
            .NonNegative()
            .Field("Outline", &Tuning::Outline);
    }
};
ENGINE_REGISTER_COMPONENT(Tuning, "Tuning");

class Content : public ::testing::Test {
protected:
    // Declared before the world so that it is destroyed after it, and the files outlive the world
    // that reads them.
    topple::test::TempFolder folder;
    std::unique_ptr<World> world;

    void SetUp() override {
        // Held by pointer so that a test can put a world with other settings in its place, as the
        // object cap test does.
        world = std::make_unique<World>(engine::WorldSettings{.contentDir = folder.Path()});
    }
    // Takes the name that Load uses, without folder or extension: "Common/Page" becomes
    // resources/Common/Page.json. A second call with the same path replaces the file, but not a
    // template already loaded from it.
    void Resource(const std::string& path, const std::string& json) {
        folder.Write("resources/" + path + ".json", json);
    }
};

// The root's fields refer to ids that appear only further down, so references can be resolved only
// once the objects below exist. An id may belong to an object (page2) or to a component (t1). The
// damage test also uses this text as its starting point.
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
    {"name": "Page2", "id": "page2", "active": false, "tag": "Ground", "layer": "UI", "lookOnly": true,
     "components": [{"type": "Target", "id": "t2", "enabled": false, "fields": {"Count": 2}}]}
  ]
})";

TEST_F(Content, TemplateSetsEveryKindOfField) {
    Resource("Levels/Level_1", kLevel);
    engine::LogCapture log;
    GameObject* level = world->Resources().Load("Levels/Level_1");
    ASSERT_NE(level, nullptr);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_TRUE(level->IsTemplate());
    // The template and its children do not count as live objects.
    EXPECT_EQ(world->LiveObjectCount(), 0u);

    // Cloning a component copies its whole object with the children and returns the matching
    // component of the copy.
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
    // Content gave only "x": the axes left out become 0 and do not keep the default, whose z was
    // 1.
    EXPECT_EQ(tuning->Direction, glm::vec3(1, 0, 0));
    // The hex pair 80 is 128, hence 128 / 255.
    EXPECT_EQ(tuning->Tint, engine::Color(1.0f, 128.0f / 255.0f, 0.0f));
    EXPECT_NEAR(engine::math::ToEuler(tuning->Turn).y, 90.0f, 1e-3f);
    ASSERT_EQ(tuning->Steps.size(), 2u);

    // Every reference points into the copy, not into the template.
    GameObject* page1 =
        copy.GetTransform().Find("Page1") ? &copy.GetTransform().Find("Page1")->GetGameObject() : nullptr;
    GameObject* page2 = &copy.GetTransform().Find("Page2")->GetGameObject();
    ASSERT_NE(page1, nullptr);
    EXPECT_EQ(tuning->Other.Get(), page2);
    // The reference named the object page1, but the field wants a Transform, so it resolves to
    // that object's transform. "Targets" does the same with page2 and its Target.
    EXPECT_EQ(tuning->Anchor.Get(), &page1->GetTransform());
    EXPECT_EQ(tuning->Aim.Get(), page2->GetComponent<Target>());
    ASSERT_EQ(tuning->Targets.size(), 3u);
    EXPECT_EQ(tuning->Targets[0].Get(), page1->GetComponent<Target>());
    EXPECT_EQ(tuning->Targets[1].Get(), page2->GetComponent<Target>());
    EXPECT_FALSE(tuning->Targets[2]);

    EXPECT_FALSE(page2->ActiveSelf());
    EXPECT_EQ(page2->Tag(), "Ground");
    EXPECT_EQ(page2->Layer(), engine::Layers::NameToLayer("UI"));
    EXPECT_TRUE(page2->LookOnly());
    EXPECT_FALSE(page1->LookOnly());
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
    // One list holds an outside and an inside target, so the choice between keeping and remapping
    // has to be made for each item.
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
    // The original referred to its own transform, and the root of the copy must do the same with
    // its own.
    EXPECT_EQ(copied->Anchor.Get(), &copy.GetTransform());
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(3, 0, 0));
    EXPECT_NE(copy.GetInstanceID(), original.GetInstanceID());
    // The copy is live at once: its creation steps ran inside the call.
    EXPECT_TRUE(copiedInner.ActiveInHierarchy());
}

TEST_F(Content, AbstractBasesLendTheirFieldsAndTakeAnyDerivedComponent) {
    // Outline is set once through the id of a component, "d", and once through the id of an
    // object, "b".
    Resource("Shapes", R"({"name": "A", "components": [
        {"type": "Disc", "id": "d", "fields": {"m_fill": "#ff0000", "m_order": 2, "m_radius": 3}},
        {"type": "Tuning", "fields": {"Outline": {"ref": "d"}}}],
      "children": [{"name": "B", "id": "b", "components": [{"type": "Disc"}]},
                   {"name": "C", "components": [{"type": "Tuning", "fields": {"Outline": {"ref": "b"}}}]}]})");
    engine::LogCapture log;
    GameObject* shapes = world->Resources().Load("Shapes");
    ASSERT_NE(shapes, nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    GameObject& copy = world->Clone(*shapes);
    const Disc* disc = copy.GetComponent<Disc>();
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->Fill(), engine::Color(1, 0, 0));
    EXPECT_EQ(disc->Order(), 2);
    EXPECT_EQ(disc->Radius(), 3.0f);
    EXPECT_EQ(copy.GetComponent<Tuning>()->Outline.Get(), disc);
    // A reference to an object stands for its first component of the base type.
    const GameObject& b = copy.GetTransform().Find("B")->GetGameObject();
    EXPECT_EQ(copy.GetTransform().Find("C")->GetGameObject().GetComponent<Tuning>()->Outline.Get(),
              b.GetComponent<Disc>());
    // These are the two discs of the clone; those of the template are not found.
    EXPECT_EQ(world->FindAll<Shape>().size(), 2u);
    // An abstract type has no instances to add.
    EXPECT_EQ(copy.AddComponent("Shape"), nullptr);
}

// A template is read once and kept; after Clear the next load reads the file as it is now, and a
// scene loaded then builds from it, while copies made before keep what they had.
TEST_F(Content, ClearedTemplatesAreReadAgainFromTheirFiles) {
    Resource("Common/Page",
             R"({"name": "Page", "components": [{"type": "Target", "fields": {"Count": 5}}]})");
    GameObject* first = world->Resources().Load("Common/Page");
    ASSERT_NE(first, nullptr);
    // A live copy made before the file changes, checked again at the end.
    Target* kept = world->Clone(*first).GetComponent<Target>();
    Resource("Common/Page",
             R"({"name": "Page", "components": [{"type": "Target", "fields": {"Count": 9}}]})");
    // The file already says 9, but the kept template answers until Clear is called.
    EXPECT_EQ(world->Resources().Load("Common/Page")->GetComponent<Target>()->Count, 5);
    // From here on the template is fetched again through Load, and first is no longer used.
    world->Resources().Clear();
    GameObject* again = world->Resources().Load("Common/Page");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<Target>()->Count, 9);
    EXPECT_EQ(kept->Count, 5);
}

TEST_F(Content, NestedTemplatesAndScenes) {
    Resource("Common/Page",
             R"({"name": "Page", "components": [{"type": "Target", "fields": {"Count": 5}}]})");
    // Values written beside "template", such as "name" and "position", replace those of the
    // template. The id "p" marks the copied object, and since Aim wants a Target it resolves to
    // the component that came with the template.
    folder.Write("scenes/Game.json", R"({"objects": [
        {"name": "Book", "children": [{"template": "Common/Page", "id": "p", "position": [0, 2, 0]},
                                      {"template": "Common/Page", "name": "Second"}]},
        {"name": "Aimer", "components": [{"type": "Tuning", "fields": {"Aim": {"ref": "p"}}}]}]})");
    engine::LogCapture log;
    ASSERT_TRUE(world->LoadSceneNow("Game"));
    EXPECT_TRUE(log.Lines().empty());
    Tuning* aimer = world->FindFirst<Tuning>();
    ASSERT_NE(aimer, nullptr);
    ASSERT_TRUE(aimer->Aim);
    EXPECT_EQ(aimer->Aim->Count, 5);
    // The first copy has no name of its own and keeps "Page" from the template.
    EXPECT_EQ(aimer->Aim->GetTransform().Path(), "Book/Page");
    EXPECT_EQ(aimer->Aim->GetTransform().Position(), glm::vec3(0, 2, 0));
    EXPECT_EQ(world->FindAll<Target>().size(), 2u);
    EXPECT_EQ(world->SceneName(), "Game");

    // Loading again replaces the scene: old handles read as missing.
    Handle<Tuning> old(aimer);
    // This removes the objects of the first load, so the raw pointer aimer must not be used
    // afterwards; the handle can still be asked.
    ASSERT_TRUE(world->LoadSceneNow("Game"));
    EXPECT_FALSE(old);
    EXPECT_EQ(world->FindAll<Target>().size(), 2u);
}

struct BadCase {
    const char* name;
    // A view with an explicit length, because one text holds a NUL byte, where a C string would
    // end.
    std::string_view json;
    const char* error; // how the line goes on after "[Content] - FILE: "
};

// Columns count from 1: the first text has 9 characters and fails at column 10, and the NUL
// follows 13 characters, at column 14. The number 4294967297 is 2^32 + 1, which would pass as 1 if
// it were cut to 32 bits. Values such as 1e39 and 4e38 fit a double but exceed a float's largest
// value, about 3.4e38, while 1e400 is too large even for a double. An object without a name
// appears in paths as "GameObject".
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
    {"look-only flag not a boolean", R"({"name": "A", "lookOnly": 1})", "A: \"lookOnly\" must be a boolean"},
    {"float out of range", R"({"name": "A", "components": [{"type": "Tuning", "fields": {"Speed": 1e39}}]})",
     "A Tuning.Speed: expected a number within a float's range"},
    {"position out of range", R"({"name": "A", "position": [1e308, 0, 0]})",
     "A: \"position\": item 0: expected a number within a float's range"},
    {"axis out of range",
     R"({"name": "A", "components": [{"type": "Tuning", "fields": {"Direction": {"y": -1e39}}}]})",
     "A Tuning.Direction: \"y\": expected a number within a float's range"},
    {"colour out of range",
     R"({"name": "A", "components": [{"type": "Tuning", "fields": {"Tint": [1, 1e39, 0]}}]})",
     "A Tuning.Tint: item 1: expected a number within a float's range"},
    {"rotation out of range", R"({"name": "A", "rotation": [0, 0, 4e38]})",
     "A: \"rotation\": item 2: expected a number within a float's range"},
    {"list item out of range",
     R"({"name": "A", "components": [{"type": "Tuning", "fields": {"Steps": [1, -1e300]}}]})",
     "A Tuning.Steps: item 1: expected a number within a float's range"},
    {"negative size",
     R"({"name": "A", "components": [{"type": "Tuning", "fields": {"Size": [1, -0.5, 1]}}]})",
     "A Tuning.Size: must not be negative"},
    {"negative inherited radius",
     R"({"name": "A", "components": [{"type": "Disc", "fields": {"m_radius": -1}}]})",
     "A Disc.m_radius: must not be negative"},
    {"negative box size",
     R"({"name": "A", "components": [{"type": "BoxCollider", "fields": {"Size": [-1, 1, 1]}}]})",
     "A BoxCollider.Size: must not be negative"},
    {"negative sphere radius",
     R"({"name": "A", "components": [{"type": "SphereCollider", "fields": {"Radius": -0.1}}]})",
     "A SphereCollider.Radius: must not be negative"},
    {"negative capsule height",
     R"({"name": "A", "components": [{"type": "CapsuleCollider", "fields": {"Height": -2}}]})",
     "A CapsuleCollider.Height: must not be negative"},
    {"negative controller radius",
     R"({"name": "A", "components": [{"type": "CharacterController", "fields": {"Radius": -1}}]})",
     "A CharacterController.Radius: must not be negative"},
    {"abstract component", R"({"name": "A", "components": [{"type": "Shape"}]})",
     "A: \"Shape\" is an abstract component type"},
    {"reference to another type under a base",
     R"({"name": "A", "components": [{"type": "Target", "id": "t"}, {"type": "Tuning", "fields": {"Outline": {"ref": "t"}}}]})",
     "A Tuning.Outline: reference \"t\" is not a Shape"},
    {"structured transform kind", R"({"name": "A", "transform": [[["deep"]]]})",
     "A: \"transform\" must name a transform kind, not array"},
    {"missing template", R"({"name": "A", "children": [{"template": "Gone"}]})",
     "A/GameObject: template \"Gone\" could not be loaded"},
};

TEST_F(Content, EachBadContentCaseIsOneErrorAndLoadingGoesOn) {
    for (const BadCase& bad : kBadCases) {
        SCOPED_TRACE(bad.name);
        // The row's index gives each case a file of its own, such as "Bad/2" for the third; with a
        // shared path a template kept from an earlier case could answer.
        const std::string path = std::string("Bad/") + std::to_string(&bad - kBadCases);
        Resource(path, std::string(bad.json));
        // Opened anew in each round, so the errors counted belong to this case alone.
        engine::LogCapture log;
        GameObject* root = world->Resources().Load(path);
        const std::string file = (folder.Path() / "resources" / (path + ".json")).string();
        std::vector<std::string> errors = log.Texts(LogLevel::Error);
        if (std::string(bad.name) == "missing template") {
            // The missing file is named first, then the object that wanted it.
            ASSERT_EQ(errors.size(), 2u);
            // With the line about the missing file removed, the checks below fit this case like
            // the others.
            errors.erase(errors.begin());
        }
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("[Content] - " + file + ": ", 0), 0u) << errors[0];
        // 14 is the length of "[Content] - " plus that of ": " after the file name. The min keeps
        // substr from throwing when a message is shorter than expected.
        const std::string detail = errors[0].substr(std::min(errors[0].size(), file.size() + 14));
        EXPECT_EQ(detail.rfind(bad.error, 0), 0u) << detail;
        // A case may give no template at all; where there is one, a bad field must not have
        // spoiled the rest of it.
        if (root != nullptr) {
            if (Tuning* tuning = root->GetComponent<Tuning>()) {
                // The bad field keeps its default.
                EXPECT_EQ(tuning->Speed, 1.5f);
                EXPECT_EQ(tuning->Lives, 3);
                EXPECT_FALSE(tuning->Aim);
                // A list with one bad item is refused whole: [1, "x"] leaves it empty and does not
                // keep the 1.
                EXPECT_TRUE(tuning->Steps.empty());
                EXPECT_EQ(tuning->Size, glm::vec3(1.0f));
            }
        }
    }
}

TEST_F(Content, MissingFilesAndUnsafePaths) {
    engine::LogCapture log;
    EXPECT_EQ(world->Resources().Load("UI/Nothing"), nullptr);
    EXPECT_EQ(world->Resources().Load("../outside"), nullptr);
    EXPECT_EQ(world->Resources().Load("/etc/passwd"), nullptr);
    // A path that climbs out with ".." or starts at the root of the file system ends like a
    // missing file, with null and one error.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_FALSE(world->LoadSceneNow("NoScene"));
    EXPECT_FALSE(world->SceneExists("../scenes/x"));
}

TEST(ContentInMemory, ScenesAndTemplatesReadFromTheTableAlone) {
    // Shared with the world, so the test can still change the table after the world has been
    // built.
    auto files = std::make_shared<engine::MemoryContent>();
    // Keys are whole paths that begin with the content directory. "nowhere" only has to match the
    // setting below.
    files->Set("nowhere/scenes/Game.json",
               R"({"objects": [{"name": "Root", "children": [{"template": "Common/Page"}]}]})");
    files->Set("nowhere/resources/Common/Page.json", R"({"name": "Page", "position": [0, 2, 0]})");
    // One byte past the cap. The load is refused for its size, so the blanks are not reported as
    // bad JSON.
    files->Set("nowhere/resources/Huge.json", std::string(engine::kContentFileCap + 1, ' '));
    World world(engine::WorldSettings{.contentDir = "nowhere", .contentSource = files});

    EXPECT_TRUE(world.SceneExists("Game"));
    EXPECT_FALSE(world.SceneExists("Other"));
    EXPECT_TRUE(world.Resources().Exists("Common/Page"));
    engine::LogCapture log;
    ASSERT_TRUE(world.LoadSceneNow("Game"));
    ASSERT_EQ(world.RootObjects().size(), 1u);
    const auto& pages = world.RootObjects()[0]->GetTransform().Children();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->Path(), "Root/Page");
    EXPECT_EQ(pages[0]->Position(), glm::vec3(0, 2, 0));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Missing and oversized texts are refused as files on disk are.
    files->Remove("nowhere/resources/Common/Page.json");
    EXPECT_FALSE(world.Resources().Exists("Other"));
    EXPECT_EQ(world.Resources().Load("Other"), nullptr);
    EXPECT_EQ(world.Resources().Load("Huge"), nullptr);
    // The whole list is compared, so this also shows that each failed load logs one line and that
    // Exists logs none.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "[Content] - nowhere/resources/Other.json: not found",
                  "[Content] - nowhere/resources/Huge.json: is larger than the 16 MiB allowed"}));
}

TEST_F(Content, HugeFiniteAnglesTurnObjectsByAUnitRotation) {
    // Any angle a double holds is taken; past exact reduction it still makes a rotation.
    Resource("Spun", R"({"name": "Spun", "rotation": [0, 9999999999999999999999999707387, -4]})");
    engine::LogCapture log;
    GameObject* spun = world->Resources().Load("Spun");
    ASSERT_NE(spun, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Only the length is checked. At this size neighbouring doubles lie much further apart than
    // 360 degrees, so the direction carries no meaning.
    EXPECT_NEAR(glm::length(spun->GetTransform().LocalRotation()), 1.0f, 1e-5f);
}

TEST_F(Content, AFileThatIsNotASceneFailsAndTheSceneStays) {
    folder.Write("scenes/Good.json", R"({"objects": [{"name": "Kept"}]})");
    ASSERT_TRUE(world->LoadSceneNow("Good"));
    // Each text is valid JSON but not an object with a list under "objects".
    for (const char* text : {"null", R"({"objects": {}})", "[]", R"({"objects": null})", R"("objects")"}) {
        SCOPED_TRACE(text);
        folder.Write("scenes/Odd.json", text);
        engine::LogCapture log;
        EXPECT_FALSE(world->LoadSceneNow("Odd"));
        const std::string file = (folder.Path() / "scenes/Odd.json").string();
        // Two lines in this order: the reader says what is wrong with the file, then the world
        // says that it keeps its scene.
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  (std::vector<std::string>{
                      "[Content] - " + file + ": a scene is {\"objects\": [...]}",
                      "[World] - Scene \"Odd\" could not be loaded; the current scene stays."}));
        // Both the name and the objects are checked, since a load that failed halfway could have
        // changed either.
        EXPECT_EQ(world->SceneName(), "Good");
        ASSERT_EQ(world->RootObjects().size(), 1u);
        EXPECT_EQ(world->RootObjects()[0]->Name(), "Kept");
    }
}

TEST_F(Content, TemplatesAreReadOnceAndCannotBeDestroyed) {
    Resource("One", R"({"name": "One"})");
    GameObject* first = world->Resources().Load("One");
    // Changes the file without calling Clear, so the next load must still return the same
    // template.
    folder.Write("resources/One.json", R"({"name": "Changed"})");
    EXPECT_EQ(world->Resources().Load("One"), first);
    engine::LogCapture log;
    world->Destroy(*first);
    // Destruction takes effect at the end of a frame, so a step is needed to show that the
    // template really survives.
    world->Step(0.01f);
    EXPECT_EQ(world->Resources().Load("One"), first);
    // The one error comes from the attempt to destroy a template.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// The objects of a tree, counted without recursion.
std::size_t TreeSize(const GameObject& root) {
    std::size_t count = 0;
    std::vector<const engine::Transform*> stack{&root.GetTransform()};
    while (!stack.empty()) {
        const engine::Transform* transform = stack.back();
        stack.pop_back();
        ++count;
        // A transform has one parent, so each is pushed and counted once; the order of the visit
        // does not matter for a count.
        stack.insert(stack.end(), transform->Children().begin(), transform->Children().end());
    }
    return count;
}

TEST_F(Content, ChainsOfTemplateCopiesStopAtTheDepthCapWithOneLine) {
    // Each link holds the next as a child (the tree deepens) or as its root (only the chain grows).
    constexpr int kLinks = 400;
    // Links 0 to 399 each point to the next one, and the two files written after the loop end the
    // chains at 400.
    for (int i = 0; i < kLinks; ++i) {
        const std::string next = "\"Child/" + std::to_string(i + 1) + "\"";
        Resource("Child/" + std::to_string(i), R"({"name": "L", "children": [{"template": )" + next + "}]}");
        Resource("Root/" + std::to_string(i), R"({"template": "Root/)" + std::to_string(i + 1) + "\"}");
    }
    Resource("Child/" + std::to_string(kLinks), R"({"name": "End"})");
    Resource("Root/" + std::to_string(kLinks), R"({"name": "End"})");
    folder.Write("scenes/Chains.json", R"({"objects": [{"name": "Top", "children": [
        {"name": "Deep", "template": "Child/0"}, {"name": "Long", "template": "Root/0"}, {"name": "Fine"}]}]})");

    engine::LogCapture log;
    // Reaching the cap does not fail the load: the scene is built without the copies that are too
    // deep.
    ASSERT_TRUE(world->LoadSceneNow("Chains"));
    const std::string scene = (folder.Path() / "scenes/Chains.json").string();
    // With Top as level 0, Child/0 stands on level 1 and Child/127 on level 128, so the child it
    // asks for is too deep. The Root chain adds no levels to the tree, but its nested copies are
    // counted as well.
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{"[Content] - " + scene +
                                      ": Top/Deep: template \"Child/0\" nests copies deeper than 128 levels "
                                      "(through \"Child/127\"); it is left out",
                                  "[Content] - " + scene +
                                      ": Top/Long: template \"Root/0\" nests copies deeper than 128 levels "
                                      "(through \"Root/128\"); it is left out"}));
    // The copies that could not be made stand as empty objects; the rest of the scene is there.
    const engine::Transform& top = world->RootObjects().at(0)->GetTransform();
    ASSERT_EQ(top.ChildCount(), 3);
    EXPECT_EQ(top.Find("Fine")->GetGameObject().Name(), "Fine");
    EXPECT_EQ(top.Find("Deep")->ChildCount(), 0);
    // Top, Deep, Long and Fine.
    EXPECT_EQ(world->LiveObjectCount(), 4u);

    // Nothing cut short was kept: a link loaded on its own is whole.
    GameObject* link = world->Resources().Load("Child/300");
    ASSERT_NE(link, nullptr);
    // Links 300 to 400, both included. The error count below stays at 2, so this load added none.
    EXPECT_EQ(TreeSize(*link), 101u);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    // Kept whole, it is still too tall to be copied 30 levels down.
    std::string tall = R"({"name": "Link", "template": "Child/300"})";
    std::string path = "Link";
    // Wraps the text from the inside out and builds the matching path. Link ends on level 30, and
    // the last of its 101 objects would stand on level 30 + 100 = 130, past the 128 allowed.
    for (int i = 0; i < 30; ++i) {
        tall = R"({"name": "N", "children": [)" + tall + "]}";
        path = "N/" + path;
    }
    folder.Write("scenes/Tall.json", R"({"objects": [)" + tall + "]}");
    log.Clear();
    ASSERT_TRUE(world->LoadSceneNow("Tall"));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  "[Content] - " + (folder.Path() / "scenes/Tall.json").string() + ": " + path +
                  ": template \"Child/300\" nests copies deeper than 128 levels (through "
                  "\"Child/300\"); it is left out"}));
    // The 30 wrappers and Link itself, which stays as an empty object.
    EXPECT_EQ(world->LiveObjectCount(), 31u);
}

TEST_F(Content, ALoadStopsAtItsObjectCapWithOneLine) {
    // Replaces the world from SetUp with one that has a low cap, so that reaching it takes few
    // objects; the folder stays the same.
    world = std::make_unique<World>(
        engine::WorldSettings{.contentDir = folder.Path(), .maxObjectsPerLoad = 1000});
    // Each level holds two copies of the next: 2^23 objects if nothing stopped it.
    constexpr int kLevels = 22;
    for (int i = 0; i < kLevels; ++i) {
        const std::string next = R"({"template": "Bomb/)" + std::to_string(i + 1) + "\"}";
        Resource("Bomb/" + std::to_string(i), R"({"name": "B", "children": [)" + next + ", " + next + "]}");
    }
    Resource("Bomb/" + std::to_string(kLevels), R"({"name": "End"})");
    folder.Write("scenes/Bomb.json",
                 R"({"objects": [{"name": "Before"}, {"name": "Bomb", "template": "Bomb/0"},
        {"name": "After"}]})");
    std::string many = R"({"objects": [)";
    // 1500 plain objects without templates, which reach the cap one at a time instead of through a
    // copy.
    for (int i = 0; i < 1500; ++i) {
        many += std::string(i > 0 ? "," : "") + R"({"name": "O"})";
    }
    folder.Write("scenes/Many.json", many + "]}");

    engine::LogCapture log;
    ASSERT_TRUE(world->LoadSceneNow("Bomb"));
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        (std::vector<std::string>{"[Content] - " + (folder.Path() / "scenes/Bomb.json").string() +
                                  ": Bomb: template \"Bomb/0\" would take this load past 1000 objects; it "
                                  "and the rest are left out"}));
    // Only "Before" is left. Unlike a copy that is too deep, a copy past the object cap leaves no
    // empty object behind, and "After" is dropped with it.
    EXPECT_EQ(world->LiveObjectCount(), 1u);

    log.Clear();
    ASSERT_TRUE(world->LoadSceneNow("Many"));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"[Content] - " + (folder.Path() / "scenes/Many.json").string() +
                                        ": O: more than 1000 objects in one load; the rest are left out"}));
    // The cap itself is allowed: 1000 objects are built and the next one is refused.
    EXPECT_EQ(world->LiveObjectCount(), 1000u);
}

TEST_F(Content, DamagedFilesNeverCrashTheReader) {
    // Thousands of small corruptions of a valid level, plus a pathologically deep one.
    engine::RandomSource random(99);
    const std::string original = kLevel;
    // JSON punctuation, digits and the letters of its keywords, so that many edits stay close to
    // valid text and get further into the reader. The last one is a control character, which JSON
    // does not allow unescaped in a string.
    const char alphabet[] = "{}[]\",:0123456789.-eE truefalsnul\"ref\"\x01";
    engine::LogCapture log;
    for (int round = 0; round < 2000; ++round) {
        // Each round starts again from the intact level, so damage does not build up from one
        // round to the next.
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
        // A new path for each round, because a template is kept by its path and an earlier one
        // would be returned without reading the new text.
        const std::string path = "Fuzz/" + std::to_string(round);
        Resource(path, text);
        if (GameObject* root = world->Resources().Load(path)) {
            // A damaged text that still loads is also cloned, so copying and remapping run on its
            // odd values and references too.
            world->Clone(*root);
        }
    }
    std::string deep = R"({"name": "A", "children": [)";
    for (int i = 0; i < 5000; ++i) {
        deep += R"({"children": [)";
    }
    // Closes the 5000 inner objects; the outermost one is closed where the text is written.
    for (int i = 0; i < 5000; ++i) {
        deep += "]}";
    }
    Resource("Deep", deep + "]}");
    GameObject* root = world->Resources().Load("Deep");
    ASSERT_NE(root, nullptr);
    std::string cut = "A";
    // The line names the deepest object that was kept: the root "A" and 128 unnamed children below
    // it, each called "GameObject" by default.
    for (int i = 0; i < 128; ++i) {
        cut += "/GameObject";
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[Content] - " + (folder.Path() / "resources/Deep.json").string() + ": " + cut +
                                 ": objects nested deeper than 128 levels are left out"));
    // Runs one frame with all the clones alive, so that damaged values also pass through the
    // world's update.
    world->Step(0.01f);
    // Nothing more is compared: the test passes by getting here without a crash.
    SUCCEED();
}

} // namespace
