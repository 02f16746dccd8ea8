// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/sprite_manifest.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/assets/data_file.h"
#include "engine/assets/load_error.h"
#include "engine/platform/bounded_json.h"

namespace engine {
namespace {
// Gathers sprite settings from the sprites/sprites.json of each asset root into one map. Load
// checks entries as it reads them, and the first bad one abandons the whole load with a message in
// error; Find then answers from the map, falling back to the Entry defaults. The range check here
// comes before each narrowing to float, since converting a double beyond float's range is
// undefined.
bool InFloatRange(const nlohmann::json& value) {
    return value.is_number() && std::fabs(value.get<double>()) <= std::numeric_limits<float>::max();
}
}  // namespace

std::unique_ptr<SpriteManifest> SpriteManifest::Load(Assets& assets, const std::string&, std::string& error) {
    auto manifest = std::make_unique<SpriteManifest>();
    for (auto& root : assets.roots()) {
        auto file = root / "sprites" / "sprites.json";
        std::error_code ec;
        // A root without the file is skipped, and the error_code overload keeps a failed lookup
        // from throwing.
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        auto fail = [&](const std::string& where, const std::string& why) {
            error = file.string() + ": " + where + ": " + why;
            return nullptr;
        };
        auto text = DataFile::ReadText(file, error);
        if (!text) return nullptr;
        nlohmann::json data;
        try {
            data = DataFile::ParseJson(*text, file.string());
        } catch (const LoadError& e) {
            error = e.what();
            return nullptr;
        }
        if (!data.is_object()) return fail("/", "expected a JSON object of sprite entries");
        for (auto& [name, value] : data.items()) {
            // An omitted key keeps its default: an entry with only unitPixels leaves the pivot at
            // (0.5, 0.5).
            Entry entry;
            if (!value.is_object()) return fail("/" + name, "expected {\"unitPixels\", \"pivot\"}");
            for (auto& [key, field] : value.items()) {
                // The sign is tested after narrowing, so 1e-60, which becomes 0 as a float, is
                // refused too.
                if (key == "unitPixels" && InFloatRange(field) && field.get<float>() > 0) {
                    entry.unitPixels = field.get<float>();
                } else if (key == "pivot" && field.is_array() && field.size() == 2 && InFloatRange(field[0]) &&
                           InFloatRange(field[1])) {
                    entry.pivot = {field[0].get<float>(), field[1].get<float>()};
                } else {
                    return fail("/" + name + "/" + key, "expected unitPixels above 0 or pivot [x, y], got " +
                                                            BoundedJson::Describe(field));
                }
            }
            // A name met again in a later root replaces the earlier entry whole, without merging
            // fields.
            manifest->entries_[name] = entry;
        }
    }
    return manifest;
}

SpriteManifest::Entry SpriteManifest::Find(const std::string& sprite) const {
    auto it = entries_.find(sprite);
    return it == entries_.end() ? Entry{} : it->second;
}

}  // namespace engine
