// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/asset_bank.h"

#include "engine/assets/assets.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"

namespace Kite {

// Finds assets by name in a mixed list, and converts a pointer to an asset of any kind to and from
// JSON. The typed getters all go through Get and then cast, so a name held by another kind yields
// null. In JSON the single key of an object states the kind, and that key picks the template that
// loads or saves the entry.
void AssetBank::Visit(engine::Fields& f) { f("assets", assets); }

const engine::Asset* AssetBank::Get(const std::string& name) const {
    // A linear search in list order; empty slots are skipped, which is why null entries are
    // allowed.
    for (const engine::Asset* asset : assets)
        if (asset && asset->name() == name) return asset;
    return nullptr;
}

const engine::FontFamily* AssetBank::GetFont(const std::string& name) const {
    return dynamic_cast<const engine::FontFamily*>(Get(name));
}

const engine::Sprite* AssetBank::GetSprite(const std::string& name) const {
    return dynamic_cast<const engine::Sprite*>(Get(name));
}

const engine::TextAsset* AssetBank::GetTextAsset(const std::string& name) const {
    return dynamic_cast<const engine::TextAsset*>(Get(name));
}

}  // namespace Kite

namespace engine {
namespace {

// Resolves a name to an asset of kind T. The asset store's own error text is preferred; the plain
// "unknown" message covers an empty error and a context that has no store.
template <class T>
const Asset* LoadKind(const nlohmann::json& name, LoadContext& c) {
    if (!name.is_string()) field_detail::WrongType(c, (std::string("a ") + T::kAssetKind + " name").c_str(), name);
    std::string error;
    const T* asset = c.assets ? c.assets->Get<T>(name.get<std::string>(), &error) : nullptr;
    if (!asset) c.Fail(error.empty() ? std::string("unknown ") + T::kAssetKind : error, name);
    return asset;
}

// Writes the asset only if it really is a T, for example {"sprite": "ship"}; otherwise returns
// false and leaves out untouched, so that Save can try the next kind.
template <class T>
bool SaveKind(const Asset* asset, nlohmann::json& out) {
    if (!dynamic_cast<const T*>(asset)) return false;
    out = nlohmann::json::object({{T::kAssetKind, asset->name()}});
    return true;
}

}  // namespace

void FieldTraits<const Asset*>::Load(const nlohmann::json& v, const Asset*& f, LoadContext& c) {
    if (v.is_null()) {
        f = nullptr;
        return;
    }
    constexpr const char* expected = "{\"sprite\"|\"font\"|\"text\"|\"clip\"|\"material\": name}";
    // Exactly one key is required, since the key alone decides the kind; begin() below relies on
    // there being one.
    if (!v.is_object() || v.size() != 1) field_detail::WrongType(c, expected, v);
    auto entry = v.items().begin();
    const std::string kind = entry.key();
    const nlohmann::json& name = entry.value();
    LoadContext::Scope scope(c, kind);
    if (kind == Sprite::kAssetKind) f = LoadKind<Sprite>(name, c);
    else if (kind == engine::FontFamily::kAssetKind) f = LoadKind<engine::FontFamily>(name, c);
    else if (kind == TextAsset::kAssetKind) f = LoadKind<TextAsset>(name, c);
    else if (kind == AudioClip::kAssetKind) f = LoadKind<AudioClip>(name, c);
    else if (kind == Material::kAssetKind) f = LoadKind<Material>(name, c);
    else c.Fail(std::string("unknown asset kind; expected ") + expected, kind);
}

// A null pointer skips every attempt and leaves out as JSON null, which Load reads back as null. A
// new kind needs a branch both here and in Load.
nlohmann::json FieldTraits<const Asset*>::Save(const Asset* const& f) {
    nlohmann::json out;
    if (f && !SaveKind<Sprite>(f, out) && !SaveKind<engine::FontFamily>(f, out) && !SaveKind<TextAsset>(f, out) &&
        !SaveKind<AudioClip>(f, out) && !SaveKind<Material>(f, out))
        out = f->name();
    return out;
}

}  // namespace engine
