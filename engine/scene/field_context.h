// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Assets;
class Object;
class SceneObject;
class World;

// What a field needs while it is read from a data file.
struct LoadContext {
    std::string file;
    std::string path;  // JSON pointer of the value being read
    World* world = nullptr;
    Assets* assets = nullptr;
    // Both return null for an unknown path or name; the caller reports it.
    std::function<SceneObject*(const std::string& objectPath)> findObject;
    std::function<SceneObject*(const std::string& templateName)> findTemplate;

    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void Fail(const std::string& message, const nlohmann::json& value) const;

    // Descends into a key or an index for the lifetime of the scope.
    class Scope {
    public:
        Scope(LoadContext& context, const std::string& key);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& context_;
        size_t length_;
    };
};

// Copying a tree: every object and component of the original mapped to its copy.
// Each original of a tree being copied with its copy; sorted by original before use. A
// list rather than a hash map, so a context kept from one copy to the next reuses its room.
struct CopyContext {
    std::vector<std::pair<const Object*, Object*>> map;

    void Add(const Object* original, Object* copy) { map.emplace_back(original, copy); }
    void Sort() { std::sort(map.begin(), map.end()); }
    Object* Remap(Object* original) const {
        auto it = std::lower_bound(map.begin(), map.end(), std::pair<const Object*, Object*>{original, nullptr});
        return it != map.end() && it->first == original ? it->second : original;
    }
};

}  // namespace engine
