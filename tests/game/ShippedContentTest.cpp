// Everything under content/ loads, and every stored replay plays, without one warning or error.
#include "engine/anim/PoseClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetCache.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshAsset.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Pairs a logged line with the file being loaded at that moment. A file that logs two such lines
// gives two entries.
struct ContentProblem {
    std::string file; // relative to the content folder
    std::string line; // the log line
};

// The JSON files below `folder` (recursively), each as its path relative to `folder` without the
// extension, sorted so that a failure reads the same on every run.
std::vector<std::string> ContentNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The overload with an error code gives false for an absent folder instead of throwing, so
    // content without, say, a sounds folder simply yields no names. The test with the misspelled
    // field relies on this, as its folder holds only resources.
    if (!fs::is_directory(folder, error)) {
        return names;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            // Under resources, "BookLevel/BookLevel_1.json" becomes "BookLevel/BookLevel_1", with
            // forward slashes on every platform, which is the form the load calls take.
            names.push_back(fs::relative(entry.path(), folder).replace_extension().generic_string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Loads every kind of content file found under `contentDir` and plays its replays, each with the
// log captured; every warning or error line comes back with the file that caused it.
class ContentSweep {
public:
    explicit ContentSweep(fs::path contentDir) : m_dir(std::move(contentDir)) {}

    // Each scene gets a world of its own, while templates, assets, atlases and sounds share one,
    // and each replay builds its own inside ReplayRun. Problems are listed in that order. The list
    // is a member that is not cleared here, so a sweep is meant to run once.
    std::vector<ContentProblem> Run() {
        for (const std::string& name : ContentNames(m_dir / "scenes")) {
            Check("scenes/" + name, [&] {
                engine::World world(Settings());
                if (world.LoadSceneNow(name)) {
                    // The frames are stepped inside the capture, so what components log while
                    // running counts against the scene as well as what loading logs.
                    world.Run(2);
                }
            });
        }
        engine::World world(Settings());
        for (const std::string& name : ContentNames(m_dir / "resources")) {
            Check("resources/" + name, [&] {
                // A template that does not load is skipped without a failure here; it shows up
                // only through the lines logged by Load.
                if (const engine::GameObject* root = world.Resources().Load(name)) {
                    world.Clone(*root);
                }
            });
        }
        world.Run(1);
        LoadAssets<engine::MaterialAsset>(world, "materials");
        LoadAssets<engine::MeshAsset>(world, "meshes");
        LoadAssets<engine::PoseClip>(world, "animations");
        for (const std::string& name : ContentNames(m_dir / "atlases")) {
            Check("atlases/" + name, [&] { world.GetSystem<engine::ui::UiSystem>().FindAtlas(name); });
        }
        for (const std::string& name : ContentNames(m_dir / "sounds")) {
            Check("sounds/" + name, [&] { world.GetSystem<engine::AudioSystem>().Play(name); });
        }
        for (const std::string& name : ContentNames(m_dir / "replays")) {
            Check("replays/" + name, [&] {
                topple::test::ReplayRun replay(name, m_dir);
                while (replay.Step()) {
                }
            });
        }
        return m_problems;
    }

private:
    engine::WorldSettings Settings() const {
        engine::WorldSettings settings;
        settings.contentDir = m_dir;
        return settings;
    }

    // The folder name serves twice: as the place where the files are listed and as the prefix of
    // the name reported for them.
    template <class T>
    void LoadAssets(engine::World& world, const std::string& folder) {
        for (const std::string& name : ContentNames(m_dir / folder)) {
            Check(folder + "/" + name, [&] { world.Assets().Load<T>(name); });
        }
    }

    // A fresh capture for each call keeps one file's lines from being counted against the next.
    // The callback runs before Check returns, so the lambdas may capture the caller's locals by
    // reference. The extension that ContentNames cut off is put back for the report.
    void Check(const std::string& file, const std::function<void()>& load) {
        engine::LogCapture log;
        load();
        for (const engine::LogLine& line : log.Lines()) {
            if (line.level != engine::LogLevel::Info) {
                m_problems.push_back({file + ".json", line.text});
            }
        }
    }

    fs::path m_dir;
    std::vector<ContentProblem> m_problems;
};

// ADD_FAILURE does not stop the test, so one run lists every problem found. Run returns its list
// by value, so the loop does not depend on the temporary sweep staying alive.
TEST(ShippedContent, EveryFileLoadsAndEveryReplayPlaysWithoutAWarning) {
    for (const ContentProblem& problem : ContentSweep(topple::test::ContentDir()).Run()) {
        ADD_FAILURE() << problem.file << ": " << problem.line;
    }
}

// Shows that the sweep can fail at all. The two templates differ in their number and in the
// unknown field, so exactly one problem, under the first file's name, proves both that the field
// is noticed and that a plain template stays quiet.
TEST(ShippedContent, TheSweepNamesTheFileOfAMisspelledField) {
    const topple::test::TempFolder folder;
    folder.Write(
        "resources/BookLevel/BookLevel_1.json",
        R"({"name": "BookLevel_1", "components": [{"type": "BookLevel", "fields": {"m_pageRoots": null}}]})");
    folder.Write("resources/BookLevel/BookLevel_2.json",
                 R"({"name": "BookLevel_2", "components": [{"type": "BookLevel"}]})");
    const std::vector<ContentProblem> problems = ContentSweep(folder.Path()).Run();
    // Has to be an ASSERT, since the lines below index the first element.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "resources/BookLevel/BookLevel_1.json");
    EXPECT_NE(problems[0].line.find("unknown field"), std::string::npos) << problems[0].line;
}

} // namespace
