// libFuzzer harness: any bytes as a scene and the templates it copies, loaded into a fresh world.
// The input is the scene's file, then each template's file after a line "---" (templates "T1" to
// "T4"); JSON text never holds that line, so every part of a real content file survives the split.
// The files are held in memory, so a run spends its time in the reader rather than on the disk.
#include "engine/core/ContentSource.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr std::string_view kSeparator = "\n---\n";
constexpr int kTemplates = 4;

std::shared_ptr<engine::MemoryContent> g_content;
// The scene's path, then the paths of the templates "T1" to "T4".
std::array<std::filesystem::path, kTemplates + 1> g_paths;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    g_content = std::make_shared<engine::MemoryContent>();
    g_paths[0] = "content/scenes/Fuzz.json";
    for (int i = 1; i <= kTemplates; ++i) {
        g_paths[i] = "content/resources/T" + std::to_string(i) + ".json";
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::array<std::optional<std::string_view>, kTemplates + 1> parts{std::string_view()};
    for (int i = 0; i <= kTemplates && !rest.empty(); ++i) {
        const std::size_t cut = i < kTemplates ? rest.find(kSeparator) : std::string_view::npos;
        parts[i] = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + kSeparator.size());
    }
    for (int i = 0; i <= kTemplates; ++i) {
        if (parts[i]) {
            g_content->Set(g_paths[i], std::string(*parts[i]));
        }
    }

    engine::WorldSettings settings;
    settings.contentSource = g_content;
    engine::World world(std::move(settings));
    world.LoadSceneNow("Fuzz");
    for (int i = 1; i <= kTemplates; ++i) {
        if (parts[i]) {
            world.Resources().Load("T" + std::to_string(i));
        }
    }
    // A run that ends holding more than it began with looks like a leak to libFuzzer, which then
    // runs the input a second time to check: the files go with the world.
    for (const auto& path : g_paths) {
        g_content->Remove(path);
    }
    return 0;
}
