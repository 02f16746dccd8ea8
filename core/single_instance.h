// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/statics.h"

namespace Kite {

// A screen-wide component published as its class's static `instance`. Users test for
// presence and skip their action when it is missing. A new world clears it.
template <class T>
class SingleInstance {
public:
    explicit SingleInstance(std::string name) {
        engine::Statics::Add(std::move(name), [this] { current_ = nullptr; },
                             [this] { return nlohmann::json(current_ != nullptr); });
    }
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The latest to be created wins.
    void Publish(T* self) { current_ = self; }
    // The first to be created stays until it is destroyed.
    void PublishFirst(T* self) {
        if (!current_) current_ = self;
    }
    // At destruction: only the published one clears the slot.
    void Withdraw(const T* self) {
        if (current_ == self) current_ = nullptr;
    }

    T* get() const { return current_; }
    operator T*() const { return current_; }
    T* operator->() const { return current_; }

private:
    T* current_ = nullptr;
};

}  // namespace Kite
