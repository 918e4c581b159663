/*
 * Chooses the folders for content, fonts and pictures and holds the current choice in one
 * function-local static. It starts as the build tree's folders, and SetBundled overwrites it in
 * place, so a reference from Bundled shows the new paths.
 */
#include "engine/core/BundledFiles.h"

#include <utility>

namespace engine {

namespace {

BundledFolders& CurrentBundledFolders() {
    static BundledFolders folders = BuildTreeFolders();
    return folders;
}

// A layout counts once its content has scenes: an empty or half-copied folder is no layout.
bool HoldsBundledFiles(const std::filesystem::path& root) {
    // With an error code, an unreadable path counts as no layout instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory(root / "content" / "scenes", error);
}

} // namespace

BundledFolders BuildTreeFolders() {
    return {TOPPLE_CONTENT_DIR, TOPPLE_FONT_DIR, TOPPLE_ATLAS_PICTURE_DIR};
}

// The program's own folder wins over the installed layout. Symbolic links are resolved first, so a
// link to the program leads to the files beside its real location.
BundledFolders FindBundledFolders(const std::filesystem::path& program, const BundledFolders& fallback) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(program, error).parent_path();
    if (error) {
        return fallback;
    }
    for (const std::filesystem::path& root : {folder, folder.parent_path() / "share" / "topple"}) {
        if (HoldsBundledFiles(root)) {
            return {root / "content", root / "fonts", root / "atlases"};
        }
    }
    return fallback;
}

const BundledFolders& Bundled() {
    return CurrentBundledFolders();
}

void SetBundled(BundledFolders folders) {
    CurrentBundledFolders() = std::move(folders);
}

} // namespace engine
