// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/font_family.h"
#include "engine/assets/asset.h"
#include "engine/assets/text_asset.h"
#include "engine/render/sprite.h"
#include "engine/scene/fields.h"

namespace Kite {

// Assets of any kind, looked up by name: content scripts name the fonts, sprites and texts
// they show.
class AssetBank {
public:
    // Authored as {"sprite": "ship"}, {"font": "League Spartan"}, {"text": "about"},
    // {"clip": "gun"}, {"material": "flash"}, or null for an empty slot.
    std::vector<const engine::Asset*> assets;

    void Visit(engine::Fields& f);

    // The first asset of that name, whatever its kind.
    const engine::Asset* Get(const std::string& name) const;
    // Only the first asset of the name counts: one of another kind hides a later match.
    const engine::FontFamily* GetFont(const std::string& name) const;
    const engine::Sprite* GetSprite(const std::string& name) const;
    const engine::TextAsset* GetTextAsset(const std::string& name) const;
};

}  // namespace Kite

namespace engine {

// An asset of any kind names its kind as the key.
template <>
struct FieldTraits<const Asset*> {
    static void Load(const nlohmann::json& v, const Asset*& f, LoadContext& c);
    static nlohmann::json Save(const Asset* const& f);
    static void Copy(const Asset* const& from, const Asset*& to, const CopyContext&) { to = from; }
};

}  // namespace engine
