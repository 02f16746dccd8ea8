// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <concepts>
#include <cstddef>
#include <memory>

#include "engine/scene/object.h"

namespace engine {

// Weak handle to a scene object or component: null once the target is destroyed, still
// valid while the target is merely inactive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? target->handle() : nullptr) {}
    template <class U>
        requires std::derived_from<U, T>
    Ref(const Ref<U>& other) : handle_(other.handle_) {}

    T* get() const { return handle_ && handle_->target ? static_cast<T*>(handle_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<Object::Handle> handle_;
};

}  // namespace engine
