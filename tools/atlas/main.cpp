// topple_atlas: packs rasterised sprites into an atlas, checks atlases against their descriptions,
// and lays an atlas over grey for looking at it.
#include "tools/atlas/AtlasCheck.h"
#include "tools/atlas/AtlasPacker.h"
#include "tools/atlas/Image.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tools::atlas;

constexpr const char* kUsage =
    "usage: topple_atlas pack OUT SPRITE.png...          writes OUT.png and OUT.rects.json\n"
    "       topple_atlas check ATLASES ART PACKED        checks every described sprite is drawn and packed\n"
    "       topple_atlas sheet ATLAS.png OUT.png         the atlas over mid-grey, for looking at\n";

// Reads and packs everything before it writes, so a bad sprite leaves earlier output files
// untouched. Like the other commands it returns 2 for wrong usage, 1 for a failure and 0 for
// success.
int PackCommand(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        std::cerr << kUsage;
        return 2;
    }
    const fs::path out = args[0];
    std::vector<NamedImage> sprites;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string error;
        std::optional<Image> image = ReadPng(args[i], error);
        if (!image) {
            std::cerr << "[topple_atlas] " << error << "\n";
            return 1;
        }
        // The sprite is named after its file without folder or extension, so a/key.png and
        // b/key.png clash and Pack refuses them.
        sprites.push_back({fs::path(args[i]).stem().string(), std::move(*image)});
    }
    const PackOptions options;
    std::string error;
    const std::optional<PackedAtlas> atlas = Pack(std::move(sprites), options, error);
    if (!atlas) {
        std::cerr << "[topple_atlas] " << out.string() << ": " << error << "\n";
        return 1;
    }
    // The endings are appended rather than put in place of an extension, so an OUT of ui.v2 gives
    // ui.v2.png.
    const fs::path png = out.string() + ".png";
    const fs::path rects = out.string() + ".rects.json";
    std::error_code code;
    // The error code is not looked at: if the folder cannot be made, the write below fails and
    // reports it.
    fs::create_directories(out.parent_path(), code);
    if (!WritePng(png, atlas->image, error)) {
        std::cerr << "[topple_atlas] " << error << "\n";
        return 1;
    }
    std::ofstream file(rects, std::ios::binary);
    // Only the picture's file name is stored, so the two files can be moved together.
    file << RectsJson(*atlas, png.filename().string(), options.padding);
    // Flushing forces buffered text out before the test, which also catches a file that could not
    // be opened.
    if (!file.flush()) {
        std::cerr << "[topple_atlas] " << rects.string() << ": cannot be written\n";
        return 1;
    }
    return 0;
}

int CheckCommand(const std::vector<std::string>& args) {
    if (args.size() != 3) {
        std::cerr << kUsage;
        return 2;
    }
    // The arguments fill CheckFolders in the order of its fields: descriptions, art, packed
    // atlases.
    const std::vector<std::string> problems = CheckAtlases({args[0], args[1], args[2]});
    for (const std::string& problem : problems) {
        std::cerr << "[topple_atlas] " << problem << "\n";
    }
    return problems.empty() ? 0 : 1;
}

int SheetCommand(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::cerr << kUsage;
        return 2;
    }
    std::string error;
    const std::optional<Image> atlas = ReadPng(args[0], error);
    // The picture is written only if the read succeeded, so `error` holds the reason from
    // whichever step failed.
    if (!atlas || !WritePng(args[1], OverBackground(*atlas, 0x808080, 16), error)) {
        std::cerr << "[topple_atlas] " << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Skips the program name and the command; with no command the range is empty.
    const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "pack") {
        return PackCommand(args);
    }
    if (command == "check") {
        return CheckCommand(args);
    }
    if (command == "sheet") {
        return SheetCommand(args);
    }
    std::cerr << kUsage;
    return 2;
}
