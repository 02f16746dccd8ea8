// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/world_record.h"
#include "engine/scene/component_type.h"

namespace Kite {

// The live objects of one class in a world. Members join just before their creation hook and
// leave just before their destruction hook (`ListWhileAlive`), so the list also holds
// inactive (pooled) members and never a destroyed one.
//
// Walk it by index: handling one member may create others (debris, copies from a pool), and
// those join at the end during the walk.
template <class T>
class Members {
public:
    void Add(T* item) {
        if (!Contains(item)) items_.push_back(item);
    }
    void Remove(const T* item) { std::erase(items_, item); }
    bool Contains(const T* item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }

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
// declares `static constexpr InstanceList<GameBehaviour, "Asteroid.asteroids"> asteroids{};`
// and names it in its Describe: `ListWhileAlive<Asteroid, asteroids>(type)`.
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

template <class Self, auto... lists>
void Unlist(engine::Component& c) {
    (lists(c.world()).Remove(static_cast<Self*>(&c)), ...);
}

// Lists every component of type Self in each of `lists` from just before its OnCreate to just
// before its OnDestroyed, so its own hooks and everything they set off find it listed. Called
// from the type's Describe, which its subclasses inherit; a list may hold a base of Self.
template <class Self, auto... lists>
void ListWhileAlive(engine::ComponentType& type) {
    type.AroundLife([](engine::Component& c) { (lists(c.world()).Add(static_cast<Self*>(&c)), ...); },
                    Unlist<Self, lists...>);
}

// As ListWhileAlive, for only the components that pass `joins` as they come to life (a
// spawner that serves the level being played, a pool that has a template).
template <class Self, bool (Self::*joins)() const, auto... lists>
void ListWhileAliveIf(engine::ComponentType& type) {
    type.AroundLife(
        [](engine::Component& c) {
            Self& self = static_cast<Self&>(c);
            if ((self.*joins)()) (lists(c.world()).Add(&self), ...);
        },
        Unlist<Self, lists...>);
}

}  // namespace Kite
