#include "tools/atlas/AtlasCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace tools::atlas {
namespace {

namespace fs = std::filesystem;

std::optional<nlohmann::json> ReadJson(const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "is not JSON";
        return std::nullopt;
    }
    return json;
}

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
    if (!json.is_object() || !json.contains(key) || !json[key].is_number()) {
        return -1.0;
    }
    return json[key].get<double>();
}

std::string SizeText(double w, double h) {
    std::ostringstream text;
    text << w << " × " << h;
    return text.str();
}

void CheckAtlas(const CheckFolders& folders, const fs::path& description,
                std::vector<std::string>& problems) {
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
    if (!rects) {
        problems.push_back(where + "the packed atlas " + rectsFile.string() + " " + error);
    }

    for (const nlohmann::json& sprite : (*described)["sprites"]) {
        if (!sprite.is_object() || !sprite.contains("name") || !sprite["name"].is_string()) {
            problems.push_back(where + "a sprite without a \"name\"");
            continue;
        }
        const std::string name = sprite["name"].get<std::string>();
        const std::string who = where + "\"" + name + "\" ";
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
        }
    }
}

} // namespace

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
        const nlohmann::json sprites =
            rects->is_object() ? rects->value("sprites", nlohmann::json()) : nlohmann::json();
        for (const fs::path& svg : FilesEndingWith(folder, ".svg")) {
            const std::string name = svg.stem().string();
            if (!sprites.is_object() || !sprites.contains(name)) {
                problems.push_back("art/" + atlas + ": \"" + name + "\" is not in the packed atlas " +
                                   rectsFile.string());
            }
        }
    }
    return problems;
}

} // namespace tools::atlas
