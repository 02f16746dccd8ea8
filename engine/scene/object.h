// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>

namespace engine {

// Anything a weak handle can point at: scene objects and components. The handle block is
// shared with every Ref; destruction clears it, so refs read null from then on.
class Object {
public:
    struct Handle {
        Object* target;
        // Counts the target's lives: a pooled copy handed out again is a new life, and refs to
        // an earlier one read null.
        std::uint32_t life = 0;
    };

    Object() : handle_(std::make_shared<Handle>(Handle{this})) {}
    Object(const Object&) = delete;
    virtual ~Object() { handle_->target = nullptr; }

    const std::shared_ptr<Handle>& handle() const { return handle_; }
    bool destroyed() const { return handle_->target == nullptr; }

protected:
    // Assigning copies what a type holds, never its identity: the handle stays its own.
    Object& operator=(const Object&) { return *this; }
    void Invalidate() {
        handle_->target = nullptr;
        ++handle_->life;
    }
    // A pooled copy handed out again: the same memory, refs to its last life still null.
    void Revive() { handle_->target = this; }

private:
    std::shared_ptr<Handle> handle_;
};

}  // namespace engine
