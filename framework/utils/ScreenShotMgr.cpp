#include "framework/utils/ScreenShotMgr.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/FrameCapture.h"

#include <ctime>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace Zor::Utils {

ENGINE_REGISTER_COMPONENT(ScreenShotMgr, "ScreenShotMgr");

void ScreenShotMgr::Reflect(engine::TypeBuilder<ScreenShotMgr>& t) {
    t.Field("SpecialFolderPath", &ScreenShotMgr::m_specialFolderPath)
        .Field("PathName", &ScreenShotMgr::m_pathName);
}

void ScreenShotMgr::OnUpdate() {
    if (engine::Input::KeyDown(engine::Key::Space)) {
        Capture();
    }
}

std::string ScreenShotMgr::FilePathAt(std::chrono::system_clock::time_point when) const {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%m-%d-%Y %H%M%S", &local);
    const std::string stem = engine::SpecialFolders::Path(m_specialFolderPath).string() + m_pathName + "/" +
                             engine::Application::ProductName() + "_" + stamp;
    // Two presses within a second share a stamp; the later one gets a counter, never the old file.
    std::string path = stem + ".png";
    std::error_code code;
    for (int copy = 2; std::filesystem::exists(path, code); ++copy) {
        path = stem + " (" + std::to_string(copy) + ").png";
    }
    return path;
}

void ScreenShotMgr::Capture() {
    // A handle rather than a bare `this`, because the component may be destroyed before the
    // picture arrives.
    engine::Handle<ScreenShotMgr> self(this);
    engine::FrameCapture::Of(GetGameObject().GetWorld()).Request([self](const engine::Image* picture) {
        if (!self) {
            return; // the capture ends with its component
        }
        // Null and empty are treated alike: the failure is logged and no file is written.
        if (picture == nullptr || picture->Empty()) {
            engine::Log::Error("[ScreenShotMgr] - no screen to capture: this run draws no frames");
            return;
        }
        // Folder, product name and clock are read when the frame is done, as the file is written.
        const std::string file = self->FilePathAt(std::chrono::system_clock::now());
        std::string error;
        if (!picture->WritePng(file, false, error)) {
            engine::Log::Error("[ScreenShotMgr] - the screenshot was not saved: " + error);
            return;
        }
#if defined(__EMSCRIPTEN__)
        // A page cannot write to the player's folders, so the browser offers the picture as a download.
        // clang-format off
        EM_ASM({
            var path = UTF8ToString($0);
            if (typeof document !== 'undefined') {
                var link = document.createElement('a');
                // The Blob holds its own copy of the bytes, so the file can be unlinked below
                // while the download is still running.
                link.href = URL.createObjectURL(new Blob([FS.readFile(path)], {type: 'image/png'}));
                link.download = path.split('/').pop();
                link.click();
                // The URL is released late, because revoking it right after the click could cut
                // off the download.
                setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
            }
            FS.unlink(path);
        }, file.c_str());
        // clang-format on
#endif
    });
}

} // namespace Zor::Utils
