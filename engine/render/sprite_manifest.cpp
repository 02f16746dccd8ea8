#include "engine/render/sprite_manifest.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"

namespace engine {

std::unique_ptr<SpriteManifest> SpriteManifest::Load(Assets& assets, const std::string&, std::string& error) {
    auto manifest = std::make_unique<SpriteManifest>();
    for (auto& root : assets.roots()) {
        auto file = root / "sprites" / "sprites.json";
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::ifstream in(file);
        auto data = nlohmann::json::parse(in, nullptr, false);
        auto fail = [&](const std::string& where, const std::string& why) {
            error = file.string() + ": " + where + ": " + why;
            return nullptr;
        };
        if (data.is_discarded() || !data.is_object()) return fail("/", "expected a JSON object of sprite entries");
        for (auto& [name, value] : data.items()) {
            Entry entry;
            if (!value.is_object()) return fail("/" + name, "expected {\"unitPixels\", \"pivot\"}");
            for (auto& [key, field] : value.items()) {
                if (key == "unitPixels" && field.is_number() && field.get<float>() > 0) {
                    entry.unitPixels = field.get<float>();
                } else if (key == "pivot" && field.is_array() && field.size() == 2 && field[0].is_number() &&
                           field[1].is_number()) {
                    entry.pivot = {field[0].get<float>(), field[1].get<float>()};
                } else {
                    return fail("/" + name + "/" + key, "expected unitPixels above 0 or pivot [x, y], got " +
                                                            field.dump());
                }
            }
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
