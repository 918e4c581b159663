/*
 * Turns a JSON material file into a checked Material. Each known key overwrites a default, and the
 * first problem ends the load with a reason that names the file.
 */
#include "engine/render/Material.h"

#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/render/ContentFile.h"

#include <cmath>

namespace engine {

std::optional<Material> LoadMaterial(const std::filesystem::path& file, std::string& error) {
    const std::optional<nlohmann::json> json = ReadJsonFile(file, error);
    if (!json) {
        return std::nullopt;
    }
    if (!json->is_object()) {
        error = file.string() + ": expected an object";
        return std::nullopt;
    }
    Material material;
    const ReadContext context;
    // A missing key counts as success and leaves the default in place. The codec is picked from
    // the type of the member passed in.
    const auto field = [&](const char* key, auto& out) {
        if (!json->contains(key)) {
            return true;
        }
        if (auto problem = FieldCodec<std::decay_t<decltype(out)>>::Read(out, json->at(key), context)) {
            error = file.string() + ": \"" + key + "\": " + *problem;
            return false;
        }
        return true;
    };
    // The chain stops at the first failing field, so its message is not overwritten by a later
    // one.
    if (!field("color", material.color) || !field("edgeColor", material.edgeColor) ||
        !field("texture", material.texture) || !field("gradient", material.gradient) ||
        !field("lit", material.lit)) {
        return std::nullopt;
    }
    if (!std::isfinite(material.gradient)) {
        error = file.string() + ": \"gradient\": expected a finite number";
        return std::nullopt;
    }
    // An empty texture means none and skips the path check.
    if (!material.texture.empty() && !IsSafeContentPath(material.texture)) {
        error = file.string() + ": \"texture\": \"" + material.texture +
                "\" is not a path inside the content folder";
        return std::nullopt;
    }
    return material;
}

} // namespace engine
