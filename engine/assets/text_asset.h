// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>

#include "engine/assets/asset.h"

namespace engine {

class Assets;

// A plain text file under assets/text/ (page scripts and the like).
class TextAsset final : public Asset {
public:
    static constexpr const char* kAssetKind = "text";
    static std::unique_ptr<TextAsset> Load(Assets& assets, const std::string& name, std::string& error);

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace engine
