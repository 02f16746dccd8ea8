// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/assets/asset.h"
#include "engine/math/vec2.h"

namespace engine {

class Assets;

// sprites/sprites.json: per-sprite pixels per unit and pivot where they differ from the
// defaults. {"name": {"unitPixels": 72, "pivot": [0, 0.5]}}
class SpriteManifest final : public Asset {
public:
    struct Entry {
        float unitPixels = 100;
        Vec2 pivot{0.5f, 0.5f};
    };

    static constexpr const char* kAssetKind = "sprite manifest";
    static std::unique_ptr<SpriteManifest> Load(Assets& assets, const std::string& name, std::string& error);

    Entry Find(const std::string& sprite) const;

private:
    std::map<std::string, Entry> entries_;
};

}  // namespace engine
