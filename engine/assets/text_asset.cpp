// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/assets/text_asset.h"

#include <fstream>
#include <sstream>

#include "engine/assets/assets.h"
#include "engine/assets/data_file.h"

namespace engine {

// Looks a name up as a .txt file and moves its whole contents into a new asset, returning null
// when the lookup or the read fails; ReadText words the read error.
std::unique_ptr<TextAsset> TextAsset::Load(Assets& assets, const std::string& name, std::string& error) {
    auto file = assets.FindFile("text", name, {".txt"});
    if (!file) return nullptr;
    auto text = DataFile::ReadText(*file, error);
    if (!text) return nullptr;
    auto asset = std::make_unique<TextAsset>();
    asset->text_ = std::move(*text);
    return asset;
}

}  // namespace engine
