#pragma once
#include <memory>
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/asset_field.h"

namespace engine {
class Assets;
}

namespace Kite {

// A font the system has, named by its family ("League Spartan"), so that fonts can sit in an
// asset bank beside sprites and texts. Texts take the asset's name as their font.
class FontFamily final : public engine::Asset {
public:
    static constexpr const char* kAssetKind = "font";
    // Fails unless fontconfig knows the family itself; a near match would hide a typo.
    static std::unique_ptr<FontFamily> Load(engine::Assets& assets, const std::string& name, std::string& error);
};

}  // namespace Kite
