#include "engine/assets/text_asset.h"

#include <fstream>
#include <sstream>

#include "engine/assets/assets.h"

namespace engine {

std::unique_ptr<TextAsset> TextAsset::Load(Assets& assets, const std::string& name, std::string& error) {
    auto file = assets.FindFile("text", name, {".txt"});
    if (!file) return nullptr;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        error = file->string() + ": cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto asset = std::make_unique<TextAsset>();
    asset->text_ = text.str();
    return asset;
}

}  // namespace engine
