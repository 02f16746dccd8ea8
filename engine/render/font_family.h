// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>

#include "engine/assets/asset.h"
#include "engine/scene/asset_field.h"

namespace engine {

class Assets;

// A font the system has, named by its family ("League Spartan"). A text's font field holds
// one (null: the default family), so a misspelt family is a load error naming the field
// rather than a silent near match.
class FontFamily final : public Asset {
public:
    static constexpr const char* kAssetKind = "font";
    static constexpr const char* kDefaultFamily = "DejaVu Sans";

    // Fails unless the platform's font look-up knows the family itself.
    static std::unique_ptr<FontFamily> Load(Assets& assets, const std::string& name, std::string& error);
    // The file of the family's regular face (or its first face); empty when the family is not
    // installed. The one look-up of font files, cached.
    static const std::string& FileOf(const std::string& family);

    const std::string& file() const { return file_; }

private:
    std::string file_;
};

// The file to draw a text's font with: its family's, or the default family's.
const std::string& FontFileOf(const FontFamily* font);

}  // namespace engine
