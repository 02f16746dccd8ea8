// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>

namespace engine {

// Anything a weak handle can point at: scene objects and components. The handle block is
// shared with every Ref; destruction clears it, so refs read null from then on.
class Object {
public:
    struct Handle {
        Object* target;
    };

    Object() : handle_(std::make_shared<Handle>(Handle{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { handle_->target = nullptr; }

    const std::shared_ptr<Handle>& handle() const { return handle_; }
    bool destroyed() const { return handle_->target == nullptr; }

protected:
    void Invalidate() { handle_->target = nullptr; }

private:
    std::shared_ptr<Handle> handle_;
};

}  // namespace engine
