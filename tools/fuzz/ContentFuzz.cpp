// libFuzzer harness: any bytes as a scene and the templates it copies, loaded into a fresh world.
// The input is the scene's file, then each template's file after a line "---" (templates "T1" to
// "T4"); JSON text never holds that line, so every part of a real content file survives the split.
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

constexpr std::string_view kSeparator = "\n---\n";
constexpr int kTemplates = 4;

std::filesystem::path g_content;

// One file of the content folder and what it holds now (nothing when it does not exist), so that
// a run rewrites only the parts of its input that differ from the previous run's.
struct ContentFile {
    std::filesystem::path path;
    std::optional<std::string> text;

    void Hold(std::optional<std::string_view> wanted) {
        if (wanted.has_value() == text.has_value() && (!wanted || *wanted == *text)) {
            return;
        }
        if (!wanted) {
            ::unlink(path.c_str());
            text.reset();
            return;
        }
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, wanted->data(), wanted->size()) != static_cast<ssize_t>(wanted->size())) {
            std::abort();
        }
        ::close(fd);
        text = std::string(*wanted);
    }
};

// The scene, then the templates "T1" to "T4".
std::array<ContentFile, kTemplates + 1> g_files;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    // A memory-backed folder keeps the file writes of every run cheap.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    g_content = base / ("topple-content-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_content / "scenes");
    std::filesystem::create_directories(g_content / "resources");
    g_files[0].path = g_content / "scenes" / "Fuzz.json";
    for (int i = 1; i <= kTemplates; ++i) {
        g_files[i].path = g_content / "resources" / ("T" + std::to_string(i) + ".json");
    }
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(g_content, error);
    });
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
        g_files[i].Hold(parts[i]);
    }

    engine::WorldSettings settings;
    settings.contentDir = g_content;
    engine::World world(settings);
    world.LoadSceneNow("Fuzz");
    for (int i = 1; i <= kTemplates; ++i) {
        if (parts[i]) {
            world.Resources().Load("T" + std::to_string(i));
        }
    }
    return 0;
}
