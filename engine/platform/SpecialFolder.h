// The user's standard folders (desktop, documents, pictures, home, application data) on this machine.
#pragma once

#include <filesystem>

namespace engine {

enum class SpecialFolder {
    Desktop = 0,
    Documents,
    Pictures,
    Home,
    ApplicationData,
};

class SpecialFolders {
public:
    // The folder's path, read from the XDG user directories file where the user has named one
    // (`$XDG_CONFIG_HOME/user-dirs.dirs`, else `~/.config/user-dirs.dirs`), else the usual name
    // under the home folder. A desktop, documents or pictures folder that does not exist falls back
    // to the home folder. Empty only when not even a home folder is known.
    static std::filesystem::path Path(SpecialFolder folder);
    static std::filesystem::path Home();
};

} // namespace engine
