/*
 * Clones a level template into a world and steps it once, or merely parses the template's JSON, so
 * that the two costs can be set side by side; LevelTemplate makes the name both take.
 */
#include "bench/LevelBuild.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/support/FrameStep.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace bench {

std::string LevelTemplate(bool runner, int level) {
    const std::string kind = runner ? "RunnerLevel" : "BookLevel";
    return kind + "/" + kind + "_" + std::to_string(level);
}

std::size_t BuildLevel(engine::World& world, const std::string& levelTemplate) {
    engine::GameObject* source = world.Resources().Load(levelTemplate);
    if (source == nullptr) {
        return 0;
    }
    world.Clone(*source);
    world.Step(topple::test::kStep);
    return world.LiveObjectCount();
}

std::size_t ParseLevelJson(const std::filesystem::path& contentDir, const std::string& levelTemplate) {
    std::ifstream file(contentDir / "resources" / (levelTemplate + ".json"), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // With exceptions turned off, bad JSON or the empty text of an unreadable file gives a
    // discarded value, which is no object, so the result is 0.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    return json.is_object() ? json.size() : 0;
}

} // namespace bench
