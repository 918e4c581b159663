// Where the files a program ships are read from: its content, fonts and packed sprite pictures.
#pragma once

#include <filesystem>

namespace engine {

struct BundledFolders {
    std::filesystem::path content;
    std::filesystem::path fonts;
    std::filesystem::path pictures;

    bool operator==(const BundledFolders&) const = default;
};

// The folders of the build tree this program was built in.
BundledFolders BuildTreeFolders();

// The folders of a program at `program`. A portable folder keeps content/, fonts/ and atlases/
// beside the program; an installed one keeps them in PREFIX/share/topple, with the program in
// PREFIX/bin. Without either, `fallback`.
BundledFolders FindBundledFolders(const std::filesystem::path& program,
                                  const BundledFolders& fallback = BuildTreeFolders());

// The folders fonts and pictures are read from: the build tree's until they are set.
const BundledFolders& Bundled();
void SetBundled(BundledFolders folders);

} // namespace engine
