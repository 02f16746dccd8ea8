// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <concepts>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/fields.h"

namespace engine {

// Lets a component field point at a shared asset while its data file holds only the asset's name.
// Load turns the name into a pointer through the context's assets, Save writes the name back, and
// Copy shares the pointer.
template <class T>
concept AssetType = requires { T::kAssetKind; };

// An asset field holds `const T*` and is authored as the asset's name (or null).
template <AssetType T>
struct FieldTraits<const T*> {
    static void Load(const nlohmann::json& v, const T*& f, LoadContext& c);
    static nlohmann::json Save(const T* const& f) { return f ? nlohmann::json(f->name()) : nlohmann::json(nullptr); }
    static void Copy(const T* const& from, const T*& to, const CopyContext&) { to = from; }
};

}  // namespace engine

#include "engine/assets/assets.h"

namespace engine {
template <AssetType T>
void FieldTraits<const T*>::Load(const nlohmann::json& v, const T*& f, LoadContext& c) {
    if (v.is_null()) {
        f = nullptr;
        return;
    }
    if (!v.is_string()) field_detail::WrongType(c, (std::string("a ") + T::kAssetKind + " name").c_str(), v);
    std::string error;
    f = c.assets ? c.assets->Get<T>(v.get<std::string>(), &error) : nullptr;
    // Fail throws, so a name that finds nothing stops the load; only an authored null leaves the
    // field empty. Without assets in the context, any name ends here as unknown.
    if (!f) c.Fail(error.empty() ? std::string("unknown ") + T::kAssetKind : error, v);
}
}  // namespace engine
