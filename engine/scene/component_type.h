// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {

class Component;

// The one plain argument an operation bound in data may take.
using Argument = std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>>;

enum class ArgumentKind { None, Bool, Int, Float, String, Object };
const char* ArgumentKindName(ArgumentKind kind);

// An operation of a component that data can bind to an interface event.
struct Operation {
    ArgumentKind argument = ArgumentKind::None;
    std::function<void(Component&, const Argument&)> call;
};

// Which per-frame hooks a component type has of its own: the frame loop calls only those,
// so the many components that never act in a frame (renderers, particles' pools) cost it
// nothing. A type the engine only meets in code has all three, as nothing tells otherwise.
struct FrameHooks {
    bool firstFrame = true;
    bool frame = true;
    bool afterFrame = true;

    template <class T>
    static constexpr FrameHooks Of() {
        // A member pointer's class is the one that last declared the hook, so it names the
        // base only when nothing on the way down overrides it.
        using Hook = void (Component::*)();
        return {!std::is_same_v<decltype(&T::OnFirstFrame), Hook>, !std::is_same_v<decltype(&T::OnFrame), Hook>,
                !std::is_same_v<decltype(&T::OnAfterFrame), Hook>};
    }
};

// Everything the engine knows of one component type: its data name, how to make one, its
// frame hooks and the operations data may call.
class ComponentType {
public:
    ComponentType(std::string name, std::function<std::unique_ptr<Component>()> create)
        : name_(std::move(name)), create_(std::move(create)) {}

    const std::string& name() const { return name_; }
    bool creatable() const { return static_cast<bool>(create_); }
    std::unique_ptr<Component> Create() const;
    const Operation* FindOperation(const std::string& name) const;
    const std::map<std::string, Operation>& operations() const { return operations_; }
    // Components of this type come to life before every other component of a scene being
    // loaded or copied, whatever the file order: what they set up (the view) is read in
    // the others' creation hooks.
    ComponentType& WakeFirst() {
        wakesFirst_ = true;
        return *this;
    }
    bool wakesFirst() const { return wakesFirst_; }
    const FrameHooks& frameHooks() const { return frameHooks_; }
    void SetFrameHooks(FrameHooks hooks) { frameHooks_ = hooks; }
    // What the type does for every one of its components around the component's own hooks:
    // `created` just before its OnCreate, `destroyed` just before its OnDestroyed (the game
    // publishes its single-instance components in their world so).
    using LifeHook = void (*)(Component&);
    ComponentType& AroundLife(LifeHook created, LifeHook destroyed) {
        created_ = created, destroyed_ = destroyed;
        return *this;
    }
    void Created(Component& component) const {
        if (created_) created_(component);
    }
    void Destroyed(Component& component) const {
        if (destroyed_) destroyed_(component);
    }
    // Puts a component of this type back as a new one is, its engine bookkeeping aside, so a
    // pooled copy starts its next life afresh: every member takes a new component's value
    // (timers, caches, running state alike) by the type's own assignment, which keeps what
    // memory the members hold. Types that cannot be assigned are not renewable: their copies
    // are never pooled.
    using RenewHook = void (*)(Component& component, const Component& fresh);
    void SetRenew(RenewHook renew) { renew_ = renew; }
    bool renewable() const { return renew_ && create_; }
    void Renew(Component& component, const Component& fresh) const { renew_(component, fresh); }

    template <class T>
    ComponentType& Bind(const char* name, void (T::*fn)()) {
        operations_[name] = {ArgumentKind::None, [fn](Component& c, const Argument&) { (static_cast<T&>(c).*fn)(); }};
        return *this;
    }

    template <class T, class A>
    ComponentType& Bind(const char* name, void (T::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        operations_[name] = {KindFor<Plain>(), [fn](Component& c, const Argument& a) {
                                 if constexpr (std::is_same_v<Plain, SceneObject*>) {
                                     (static_cast<T&>(c).*fn)(std::get<Ref<SceneObject>>(a).get());
                                 } else {
                                     (static_cast<T&>(c).*fn)(std::get<Plain>(a));
                                 }
                             }};
        return *this;
    }

private:
    template <class A>
    static constexpr ArgumentKind KindFor() {
        if constexpr (std::is_same_v<A, bool>) return ArgumentKind::Bool;
        else if constexpr (std::is_same_v<A, int>) return ArgumentKind::Int;
        else if constexpr (std::is_same_v<A, float>) return ArgumentKind::Float;
        else if constexpr (std::is_same_v<A, std::string>) return ArgumentKind::String;
        else {
            static_assert(std::is_same_v<A, SceneObject*>, "bindable arguments: bool, int, float, string, object");
            return ArgumentKind::Object;
        }
    }

    std::string name_;
    std::function<std::unique_ptr<Component>()> create_;
    std::map<std::string, Operation> operations_;
    bool wakesFirst_ = false;
    FrameHooks frameHooks_;
    LifeHook created_ = nullptr;
    LifeHook destroyed_ = nullptr;
    RenewHook renew_ = nullptr;
};

}  // namespace engine
