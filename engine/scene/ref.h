// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/scene/object.h"

namespace engine {

// Weak handle to a scene object or component: null once the target is destroyed (a pooled
// copy handed out again included), still valid while the target is merely inactive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? target->handle() : nullptr), life_(handle_ ? handle_->life : 0) {}
    template <class U>
        requires std::derived_from<U, T>
    Ref(const Ref<U>& other) : handle_(other.handle_), life_(other.life_) {}

    T* get() const {
        return handle_ && handle_->target && handle_->life == life_ ? static_cast<T*>(handle_->target) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<Object::Handle> handle_;
    std::uint32_t life_ = 0;  // the target's life this ref was taken in
};

}  // namespace engine
