// Saves a PNG of the whole screen each time the space key goes down, named after the product and
// the local time (with a counter when that name is taken), in one of the user's standard folders.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/platform/SpecialFolder.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace Zor::Utils {

class ScreenShotMgr final : public engine::Component {
public:
    engine::SpecialFolder SpecialFolderPath() const { return m_specialFolderPath; }
    void SetSpecialFolderPath(engine::SpecialFolder folder) { m_specialFolderPath = folder; }
    // Glued to the folder's path as it is: a subfolder needs its own leading "/".
    const std::string& PathName() const { return m_pathName; }
    void SetPathName(std::string pathName) { m_pathName = std::move(pathName); }

    // Each press asks for its own capture of the frame under way.
    void OnUpdate() override;

    // "FOLDER+PathName/PRODUCT_MM-dd-yyyy HHmmss.png" for a capture at `when`, in local time; when
    // that file exists, the first free "... HHmmss (N).png" from N = 2.
    std::string FilePathAt(std::chrono::system_clock::time_point when) const;

    static void Reflect(engine::TypeBuilder<ScreenShotMgr>& t);

private:
    void Capture();

    engine::SpecialFolder m_specialFolderPath = engine::SpecialFolder::Desktop;
    std::string m_pathName;
};

} // namespace Zor::Utils
