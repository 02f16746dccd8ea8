// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/world_record.h"

namespace Kite {

// The live objects of one class in a world. Members add themselves at creation and leave at
// destruction, so the list also holds inactive (pooled) members and never a destroyed one.
//
// Walk it by index: handling one member may create others (debris, copies from a pool), and
// those join at the end during the walk.
template <class T>
class Members {
public:
    // Room for a busy level's members, taken when the list is first read (the frames before
    // the first member comes), so the list does not grow in play.
    Members() { items_.reserve(64); }
    void Add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    }
    void Remove(const T* item) { std::erase(items_, item); }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* operator[](size_t index) const { return items_[index]; }
    // The position of the first member the test accepts; -1 when none does.
    template <class Test>
    int IndexWhere(Test&& test) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (test(*items_[i])) return static_cast<int>(i);
        return -1;
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<T*>& items() const { return items_; }
    operator const std::vector<T*>&() const { return items_; }

private:
    std::vector<T*> items_;
};

// The member count, as the state dump shows a list unless told otherwise.
template <class T>
nlohmann::json CountOf(const std::vector<T*>& items) {
    return items.size();
}

// The members' ids, for registries looked up by id.
template <class T>
nlohmann::json IdsOf(const std::vector<T*>& items) {
    nlohmann::json ids = nlohmann::json::array();
    for (const T* item : items) ids.push_back(item->id);
    return ids;
}

// A class's list of live objects in each world, read as `asteroids(world)`: the class
// declares `static constexpr InstanceList<GameBehaviour, "Asteroid.asteroids"> asteroids{};`.
template <class T, RecordName kName, auto describe = CountOf<T>>
class InstanceList {
public:
    Members<T>& operator()(engine::World& world) const { return Record::In(world).members; }
    const Members<T>& operator()(const engine::World& world) const { return Record::Read(world).members; }

private:
    struct Listed {
        Members<T> members;
        nlohmann::json Dump() const { return describe(members.items()); }
    };
    using Record = WorldRecord<Listed, kName>;
};

}  // namespace Kite
