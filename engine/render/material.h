// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>

#include "engine/assets/asset.h"
#include "engine/scene/asset_field.h"

namespace engine {

class Assets;

// How a renderer's pixels meet the frame: "normal" alpha blending, "additive" light, or
// "flash", the sprite's silhouette in solid colour (the one-frame impact flash).
class Material final : public Asset {
public:
    enum class Kind { Normal, Additive, Flash };

    static constexpr const char* kAssetKind = "material";
    static std::unique_ptr<Material> Load(Assets& assets, const std::string& name, std::string& error);

    Kind kind() const { return kind_; }

private:
    Kind kind_ = Kind::Normal;
};

}  // namespace engine
