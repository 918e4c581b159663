/*
 * Finds the user's folders from environment variables, the XDG user directories file and, for the
 * home folder, the password database. Path asks Home first and hands the result down, since both
 * the configuration file's place and the `$HOME` inside its values depend on it. Lookups report
 * failure as an empty path, and each caller then tries its next source. Nothing is cached, so each
 * call reads the environment and the file again.
 */
#include "engine/platform/SpecialFolder.h"

#include "engine/core/Reflection.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace engine {

namespace {

// The variable exists only so that the registration runs during static initialization.
const bool g_folderNames = RegisterEnum<SpecialFolder>({{"Desktop", SpecialFolder::Desktop},
                                                        {"Documents", SpecialFolder::Documents},
                                                        {"Pictures", SpecialFolder::Pictures},
                                                        {"Home", SpecialFolder::Home},
                                                        {"ApplicationData", SpecialFolder::ApplicationData}});

// Only an absolute path counts; an unset, empty or relative value gives an empty path.
std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::filesystem::path(value) : std::filesystem::path();
}

// The value of `key` in the user directories file: `KEY="$HOME/Name"` or `KEY="/absolute"`.
std::filesystem::path UserDirectory(std::string_view key, const std::filesystem::path& home) {
    std::filesystem::path config = FromEnvironment("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) {
        config = home / ".config";
    }
    std::error_code error;
    const std::filesystem::path file = config / "user-dirs.dirs";
    // Without the check for an empty config, the bare file name would be looked up in the working
    // directory.
    if (config.empty() || !std::filesystem::is_regular_file(file, error)) {
        return {};
    }
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // The line must start with the key and hold at least one character between the quotes,
        // hence the 3 for `="` and the closing quote. Comments and other keys are passed over.
        if (line.size() <= key.size() + 3 || line.compare(0, key.size(), key) != 0 ||
            line.compare(key.size(), 2, "=\"") != 0 || line.back() != '"') {
            continue;
        }
        // For the 15-character key XDG_DESKTOP_DIR and the 28-character line
        // `XDG_DESKTOP_DIR="$HOME/Desk"`, this takes 28 - 15 - 3 = 10 characters from position 17:
        // `$HOME/Desk`.
        std::string value = line.substr(key.size() + 2, line.size() - key.size() - 3);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) {
                return {};
            }
            value = home.string() + value.substr(5);
        }
        // The first matching line decides, even when its value is not absolute and the result is
        // empty.
        return value.empty() || value[0] != '/' ? std::filesystem::path() : std::filesystem::path(value);
    }
    return {};
}

// The usual name is tried only when the file gives no path. A folder that the file names but that
// is missing leads straight to `home`, which may itself be empty.
std::filesystem::path ExistingOrHome(std::string_view key, std::string_view usualName,
                                     const std::filesystem::path& home) {
    std::filesystem::path folder = UserDirectory(key, home);
    if (folder.empty() && !home.empty()) {
        folder = home / usualName;
    }
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error) ? folder : home;
}

} // namespace

std::filesystem::path SpecialFolders::Home() {
    std::filesystem::path home = FromEnvironment("HOME");
    if (home.empty()) {
        // The entry lies in storage that a later call may overwrite, so its folder is copied into
        // the path at once.
        if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
            home = entry->pw_dir;
        }
    }
    return home;
}

std::filesystem::path SpecialFolders::Path(SpecialFolder folder) {
    const std::filesystem::path home = Home();
    switch (folder) {
    case SpecialFolder::Desktop:
        return ExistingOrHome("XDG_DESKTOP_DIR", "Desktop", home);
    case SpecialFolder::Documents:
        return ExistingOrHome("XDG_DOCUMENTS_DIR", "Documents", home);
    case SpecialFolder::Pictures:
        return ExistingOrHome("XDG_PICTURES_DIR", "Pictures", home);
    case SpecialFolder::Home:
        return home;
    case SpecialFolder::ApplicationData: {
        std::filesystem::path data = FromEnvironment("XDG_DATA_HOME");
        // Unlike the folders above, this one is returned without checking that it exists, so a
        // caller that writes there may have to create it.
        return !data.empty() || home.empty() ? data : home / ".local" / "share";
    }
    }
    return home;
}

} // namespace engine
