// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/statics.h"

namespace Kite {

// The static list of one class's live objects. Members add themselves at creation and leave
// at destruction, so the list also holds inactive (pooled) members and never a destroyed one.
// A new world empties it; the state dump shows what `describe` makes of it (the count unless
// told otherwise).
//
// Walk it by index: handling one member may create others (debris, copies from a pool), and
// those join at the end during the walk.
template <class T>
class InstanceList {
public:
    using Describe = std::function<nlohmann::json(const std::vector<T*>&)>;

    explicit InstanceList(std::string name, Describe describe = {}) {
        engine::Statics::Add(
            std::move(name), [this] { items_.clear(); },
            [this, describe = std::move(describe)] {
                return describe ? describe(items_) : nlohmann::json(items_.size());
            });
    }
    InstanceList(const InstanceList&) = delete;
    InstanceList& operator=(const InstanceList&) = delete;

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

// A dump of the members' ids, for registries looked up by id.
template <class T>
nlohmann::json IdsOf(const std::vector<T*>& items) {
    nlohmann::json ids = nlohmann::json::array();
    for (const T* item : items) ids.push_back(item->id);
    return ids;
}

}  // namespace Kite
