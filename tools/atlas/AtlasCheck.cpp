/*
 * Compares the atlas descriptions, the art folders and the packed atlases in two passes that add
 * text lines to one shared list. The first pass starts from the descriptions and follows each
 * named sprite to its SVG, its packed rectangle and, if it is sliced, its pixels. The second
 * starts from the art folders, so it also finds pictures that no description names. A file that
 * cannot be read becomes a line in the list and the work goes on with the next atlas. Stretching
 * is judged on pixels cut from the packed picture, so what is tested is what was packed, without
 * its padding.
 */
#include "tools/atlas/AtlasCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace tools::atlas {
namespace {

namespace fs = std::filesystem;

// Antialiased curves that end at a border leave a trace of a step or two past it, and the packed
// atlas's palette of 256 colours may put neighbours of one shade a few steps apart.
constexpr int kStretchTolerance = 6;

// On failure `error` gets only the end of a sentence, such as "is not JSON"; callers put the
// file's name before it. On success it is left untouched, so it may still hold an older message.
std::optional<nlohmann::json> ReadJson(const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The last argument turns exceptions off: bad text gives a discarded value, which has to be
    // tested before the result is used.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "is not JSON";
        return std::nullopt;
    }
    return json;
}

// Directory iteration has no specified order; sorting keeps the report the same from run to run.
std::vector<fs::path> Sorted(std::vector<fs::path> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The files in `folder` whose name ends with `suffix`; none when the folder is missing.
std::vector<fs::path> FilesEndingWith(const fs::path& folder, const std::string& suffix) {
    std::vector<fs::path> files;
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(folder, code)) {
        const std::string name = entry.path().filename().string();
        // The size test leaves out a file called just ".json" or ".svg", which would have no atlas
        // or sprite name before the suffix.
        if (entry.is_regular_file() && name.size() > suffix.size() && name.ends_with(suffix)) {
            files.push_back(entry.path());
        }
    }
    return Sorted(std::move(files));
}

std::vector<fs::path> Subfolders(const fs::path& folder) {
    std::vector<fs::path> folders;
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(folder, code)) {
        if (entry.is_directory()) {
            folders.push_back(entry.path());
        }
    }
    return Sorted(std::move(folders));
}

// The number under `key`, or -1 when there is none.
double NumberAt(const nlohmann::json& json, const char* key) {
    // The key is looked for first because `[]` on a const object must not be given a missing one.
    // Coordinates and sizes are not negative, so callers can read any negative result as absent.
    if (!json.is_object() || !json.contains(key) || !json[key].is_number()) {
        return -1.0;
    }
    return json[key].get<double>();
}

// How far apart two pixels are, with their alpha applied.
int Difference(const std::uint8_t* a, const std::uint8_t* b) {
    // The result is the largest of the four channel differences. Two fully transparent pixels
    // differ by 0 whatever colours they store. Grey 200 at alpha 128 against grey 100 at alpha 255
    // gives 100 / 255 = 0 for the colours but 127 for the alpha, so 127 is returned.
    int most = std::abs(a[3] - b[3]);
    for (int c = 0; c < 3; ++c) {
        most = std::max(most, std::abs(a[c] * a[3] - b[c] * b[3]) / 255);
    }
    return most;
}

// The slicing border of a description entry; nothing when it has none or it is not four numbers.
std::optional<Border> BorderOf(const nlohmann::json& sprite) {
    if (!sprite.contains("border")) {
        return std::nullopt;
    }
    const nlohmann::json& border = sprite["border"];
    if (!border.is_array() || border.size() != 4) {
        return std::nullopt;
    }
    Border out{};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!border[i].is_number()) {
            return std::nullopt;
        }
        // Negative numbers become 0 and fractions go to the nearest pixel (2.5 gives 3), so
        // StretchFault never starts before the first row or column.
        out[i] = static_cast<int>(std::lround(std::max(border[i].get<double>(), 0.0)));
    }
    return out;
}

std::string SizeText(double w, double h) {
    std::ostringstream text;
    // A stream writes 64.0 as "64" and 64.5 as "64.5", where std::to_string would add six
    // decimals.
    text << w << " × " << h;
    return text.str();
}

// The tests run from cheap to costly and each relies on the ones before it. The first that fails
// ends the work on that sprite, so a sprite adds at most one line here.
void CheckAtlas(const CheckFolders& folders, const fs::path& description,
                std::vector<std::string>& problems) {
    // The description's stem links the three folders: "ui.json" goes with the art folder "ui",
    // "ui.rects.json" and "ui.png".
    const std::string atlas = description.stem().string();
    const std::string where = description.filename().string() + ": ";
    std::string error;
    const std::optional<nlohmann::json> described = ReadJson(description, error);
    if (!described) {
        problems.push_back(where + error);
        return;
    }
    if (!described->is_object() || !described->contains("sprites") || !(*described)["sprites"].is_array()) {
        problems.push_back(where + "expected {\"sprites\": [...]}");
        return;
    }

    const fs::path rectsFile = folders.packed / (atlas + ".rects.json");
    std::optional<nlohmann::json> rects = ReadJson(rectsFile, error);
    if (rects && (!rects->is_object() || !rects->contains("sprites") || !(*rects)["sprites"].is_object())) {
        error = "expected {\"sprites\": {...}}";
        rects.reset();
    }
    // Reported once, ahead of the loop. The sprites are still gone through for their names, sizes
    // and art, which need no packed atlas.
    if (!rects) {
        problems.push_back(where + "the packed atlas " + rectsFile.string() + " " + error);
    }
    // Read once the first sliced sprite needs it.
    const fs::path pictureFile = folders.packed / (atlas + ".png");
    std::optional<Image> picture;

    for (const nlohmann::json& sprite : (*described)["sprites"]) {
        if (!sprite.is_object() || !sprite.contains("name") || !sprite["name"].is_string()) {
            problems.push_back(where + "a sprite without a \"name\"");
            continue;
        }
        const std::string name = sprite["name"].get<std::string>();
        const std::string who = where + "\"" + name + "\" ";
        // The conditional makes a temporary, which this reference keeps alive for the whole turn
        // of the loop. A missing size becomes null and fails the array test below.
        const nlohmann::json& size = sprite.contains("size") ? sprite["size"] : nlohmann::json();
        if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number()) {
            problems.push_back(who + "has no \"size\" of two numbers");
            continue;
        }
        const fs::path svg = folders.art / atlas / (name + ".svg");
        if (!fs::is_regular_file(svg)) {
            problems.push_back(who + "has no art " + svg.string());
            continue;
        }
        if (!rects) {
            continue;
        }
        const nlohmann::json& packed = (*rects)["sprites"];
        if (!packed.contains(name)) {
            problems.push_back(who + "is not in the packed atlas " + rectsFile.string());
            continue;
        }
        const nlohmann::json& rect = packed[name];
        const double w = size[0].get<double>();
        const double h = size[1].get<double>();
        const double packedW = NumberAt(rect, "w");
        const double packedH = NumberAt(rect, "h");
        if (packedW < 0.0 || packedH < 0.0) {
            problems.push_back(who + "has no \"w\" and \"h\" in the packed atlas " + rectsFile.string());
        } else if (packedW != w || packedH != h) {
            problems.push_back(who + "is described as " + SizeText(w, h) + " but its art is " +
                               SizeText(packedW, packedH));
        } else if (const std::optional<Border> border = BorderOf(sprite)) {
            if (!picture) {
                picture = ReadPng(pictureFile, error);
                if (!picture) {
                    problems.push_back(where + "the packed atlas " + error);
                    // Ends this atlas, so an unreadable picture is reported once and not again for
                    // each sliced sprite; the sprites after this one are not looked at.
                    return;
                }
            }
            const int x = static_cast<int>(NumberAt(rect, "x"));
            const int y = static_cast<int>(NumberAt(rect, "y"));
            const int iw = static_cast<int>(packedW);
            const int ih = static_cast<int>(packedH);
            // Must come before Crop, which requires the rectangle to lie inside the picture. A
            // missing "x" or "y" arrives as -1 and is reported here too.
            if (x < 0 || y < 0 || x + iw > picture->width || y + ih > picture->height) {
                problems.push_back(who + "lies outside the packed atlas " + pictureFile.string());
            } else if (const auto fault =
                           StretchFault(Crop(*picture, x, y, iw, ih), *border, kStretchTolerance)) {
                problems.push_back(who + "does not stretch cleanly: " + *fault);
            }
        }
    }
}

} // namespace

// Returns the first fault found, rows before columns. Each pixel is compared with the first one of
// the middle, not with its neighbour, so a slow gradient adds up: an opaque grey rising one step
// per pixel fails seven pixels in at a tolerance of 6.
std::optional<std::string> StretchFault(const Image& sprite, const Border& border, int tolerance) {
    const auto [left, bottom, right, top] = border;
    // Borders that meet or overlap leave no middle to test, and `left` could then lie outside the
    // row. With width 10 and borders of 3 and 3, columns 4 to 6 are compared with column 3.
    if (left + right < sprite.width) {
        for (int y = 0; y < sprite.height; ++y) {
            for (int x = left + 1; x < sprite.width - right; ++x) {
                if (Difference(sprite.At(x, y), sprite.At(left, y)) > tolerance) {
                    return "row " + std::to_string(y) + " changes between x " + std::to_string(left) +
                           " and " + std::to_string(x);
                }
            }
        }
    }
    // Rows count from the top, so the middle begins at `top` although the border lists `bottom`
    // first. With height 10, top 2 and bottom 4, rows 3 to 5 are compared with row 2.
    if (top + bottom < sprite.height) {
        for (int x = 0; x < sprite.width; ++x) {
            for (int y = top + 1; y < sprite.height - bottom; ++y) {
                if (Difference(sprite.At(x, y), sprite.At(x, top)) > tolerance) {
                    return "column " + std::to_string(x) + " changes between y " + std::to_string(top) +
                           " and " + std::to_string(y);
                }
            }
        }
    }
    return std::nullopt;
}

std::vector<std::string> CheckAtlases(const CheckFolders& folders) {
    std::vector<std::string> problems;
    for (const fs::path& description : FilesEndingWith(folders.atlases, ".json")) {
        CheckAtlas(folders, description, problems);
    }

    // Every picture drawn for an atlas must reach it, whether or not a description names it yet.
    for (const fs::path& folder : Subfolders(folders.art)) {
        const std::string atlas = folder.filename().string();
        const fs::path rectsFile = folders.packed / (atlas + ".rects.json");
        std::string error;
        const std::optional<nlohmann::json> rects = ReadJson(rectsFile, error);
        if (!rects) {
            problems.push_back("art/" + atlas + ": the packed atlas " + rectsFile.string() + " " + error);
            continue;
        }
        // `value` throws on anything but an object, hence the test before it. A missing "sprites"
        // becomes null, and each SVG in the folder is then reported as not packed.
        const nlohmann::json sprites =
            rects->is_object() ? rects->value("sprites", nlohmann::json()) : nlohmann::json();
        for (const fs::path& svg : FilesEndingWith(folder, ".svg")) {
            const std::string name = svg.stem().string();
            // A described sprite that has art but was not packed is reported by both passes, once
            // under its description and once under its art folder.
            if (!sprites.is_object() || !sprites.contains(name)) {
                problems.push_back("art/" + atlas + ": \"" + name + "\" is not in the packed atlas " +
                                   rectsFile.string());
            }
        }
    }
    return problems;
}

} // namespace tools::atlas
