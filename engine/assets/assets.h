// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace engine {

// Finds asset files by kind and name in the asset folders (the sources first, then what the
// build generated) and keeps each loaded asset once.
//
// A build may deliver some files after the start (a page fetches its music and most sounds
// once the home screen shows): a root's `later.txt` lists them, one path a line relative to
// the root. An asset whose file is listed there and not yet in place may load empty and wait
// for it (WaitFor); Arrived fills it in.
//
// An asset type T provides
//   static constexpr const char* kAssetKind;                  // "sprite"
//   static std::unique_ptr<T> Load(Assets&, const std::string& name, std::string& error);
class Assets {
public:
    explicit Assets(std::vector<std::filesystem::path> roots);

    template <class T>
    const T* Get(const std::string& name, std::string* error = nullptr);

    // The first file subfolder/name.ext over the roots and extensions; names that could
    // leave the asset folders are refused.
    std::optional<std::filesystem::path> FindFile(const std::string& subfolder, const std::string& name,
                                                  std::initializer_list<const char*> extensions) const;
    // Names (file stems) of every file with one of the extensions in the subfolder.
    std::vector<std::string> List(const std::string& subfolder, std::initializer_list<const char*> extensions) const;
    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    // Calls fn(T&) for every asset of T's kind loaded so far.
    template <class T, class Fn>
    void ForEachLoaded(Fn fn);

    // Times its declared size an image made from a scalable file is made at (1 unless set).
    float rasterScale() const { return rasterScale_; }
    void SetRasterScale(float scale) { rasterScale_ = scale; }
    // Large images from scalable files made a few rows each frame, shown coarse until then
    // (a page, which must never stop answering for long); off unless set.
    bool rasterInSteps() const { return rasterInSteps_; }
    void SetRasterInSteps(bool inSteps) { rasterInSteps_ = inSteps; }
    // Otherwise a large image no raster is kept of is made on another thread, shown coarse
    // until then, so that a start never waits for it; off unless set (a game, not a tool).
    bool rasterAside() const { return rasterAside_ && !rasterInSteps_; }
    void SetRasterAside(bool aside) { rasterAside_ = aside; }

    static bool IsSafeName(const std::string& name);

    // Where subfolder/name.ext will be when a file listed as coming later, not yet there, has
    // that name (the first over the roots and extensions); nothing otherwise.
    std::optional<std::filesystem::path> FindLater(const std::string& subfolder, const std::string& name,
                                                   std::initializer_list<const char*> extensions) const;
    // `fill` runs once, when `file` arrives. `wanted` (if set) hears of it at once, so a platform
    // that fetches files can fetch this one before the rest.
    void WaitFor(const std::filesystem::path& file, std::function<void(const std::filesystem::path&)> fill);
    void SetOnWanted(std::function<void(const std::filesystem::path&)> wanted) { onWanted_ = std::move(wanted); }
    // A file listed as coming later is in place now: whatever waits for it is filled in.
    void Arrived(const std::filesystem::path& file);

private:
    std::vector<std::filesystem::path> roots_;
    std::map<std::string, std::unique_ptr<Asset>> loaded_;
    std::map<std::string, std::string> failed_;
    float rasterScale_ = 1;
    bool rasterInSteps_ = false;
    bool rasterAside_ = false;
    std::set<std::filesystem::path> later_;  // listed in a root's later.txt, not arrived yet
    std::multimap<std::filesystem::path, std::function<void(const std::filesystem::path&)>> waiting_;
    std::function<void(const std::filesystem::path&)> onWanted_;
};

template <class T, class Fn>
void Assets::ForEachLoaded(Fn fn) {
    const std::string prefix = std::string(T::kAssetKind) + ":";
    for (auto it = loaded_.lower_bound(prefix); it != loaded_.end() && it->first.starts_with(prefix); ++it)
        fn(static_cast<T&>(*it->second));
}

template <class T>
const T* Assets::Get(const std::string& name, std::string* error) {
    std::string key = std::string(T::kAssetKind) + ":" + name;
    if (auto it = loaded_.find(key); it != loaded_.end()) return static_cast<const T*>(it->second.get());
    if (auto it = failed_.find(key); it != failed_.end()) {
        if (error) *error = it->second;
        return nullptr;
    }
    std::string why;
    std::unique_ptr<T> asset = IsSafeName(name) ? T::Load(*this, name, why) : nullptr;
    if (!asset) {
        if (why.empty()) why = "no " + std::string(T::kAssetKind) + " named \"" + name + "\"";
        failed_[key] = why;
        if (error) *error = why;
        return nullptr;
    }
    asset->SetName(name);
    const T* out = asset.get();
    loaded_[key] = std::move(asset);
    return out;
}

}  // namespace engine
