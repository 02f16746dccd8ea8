// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {

// A named node of the scene graph with a transform, components and children. Owned by its
// parent, or by the world when it is a root.
class SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // "/Root/Child/Grandchild"
    std::string Path() const;
    // For objects of a template's stored tree: "Template" or "Template/Child"; otherwise empty.
    std::string TemplateName() const;

    // Activation: the own flag, and "active in the scene" (own flag and every parent's, and
    // part of the live scene rather than a stored template).
    bool activated() const { return active_; }
    bool activeInScene() const { return activeInScene_; }
    void SetActivated(bool active);
    // Destroyed this frame: still in the scene until the frame's end, but on its way out.
    bool leaving() const { return destroyPending_; }

    // Kept when a scene replaces the current one. Only roots survive, so a marked child
    // becomes a root, keeping its world placement.
    bool survivesLoads() const { return survivesLoads_; }
    void SetSurvivesLoads(bool survive);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    void MoveUnder(SceneObject* parent, bool keepWorldPlacement = true);
    size_t childCount() const { return children_.size(); }
    SceneObject* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    int IndexInParent() const;
    // Moves the object among its siblings (clamped to the ends); what is drawn later is on top.
    void SetIndexInParent(int index);
    // A child by name, or a path of names separated by '/'; null when absent.
    SceneObject* Find(std::string_view path) const;
    bool IsDescendantOf(const SceneObject* ancestor) const;

    // Transform: local values relative to the parent; world values through it.
    Vec3 relativePosition() const { return relativePosition_; }
    void SetRelativePosition(Vec3 p) {
        relativePosition_ = p;
        TransformChanged();
    }
    Quat relativeRotation() const { return relativeRotation_; }
    void SetRelativeRotation(Quat q) {
        relativeRotation_ = q.Normalized();
        TransformChanged();
    }
    Vec3 relativeAngles() const { return relativeRotation_.Angles(); }
    void SetRelativeAngles(Vec3 degrees) {
        relativeRotation_ = Quat::FromAngles(degrees);
        TransformChanged();
    }
    Vec3 relativeScale() const { return relativeScale_; }
    void SetRelativeScale(Vec3 s) {
        relativeScale_ = s;
        TransformChanged();
    }

    // World values are kept, and worked out again only after this object or one above it moved.
    Vec3 position() const { return Placed().position; }
    void SetPosition(Vec3 world);
    Quat rotation() const { return Placed().rotation; }
    void SetRotation(Quat world);
    Vec3 angles() const { return rotation().Angles(); }
    void SetAngles(Vec3 degrees) { SetRotation(Quat::FromAngles(degrees)); }
    // Rotation about the view axis, degrees in [0, 360).
    float angle() const { return angles().z; }
    Vec3 worldScale() const { return Placed().scale; }
    Vec3 PointToWorld(Vec3 local) const {
        const Placement& w = Placed();
        return w.position + w.rotation.Rotate(w.scale.Scaled(local));
    }
    Vec3 PointFromWorld(Vec3 world) const;
    // Changes each time the world transform of this object changes (its own or a parent's
    // move), so what is worked out from it can be kept until then.
    std::uint64_t transformVersion() const { return transformVersion_; }

    // Components.
    template <class T, class... Args>
    T& Add(Args&&... args);
    Component& Add(std::unique_ptr<Component> component);
    template <class T>
    T* Get() const;
    template <class T>
    std::vector<T*> GetAll() const;
    template <class T>
    T* FindInTree(bool includeInactive = false) const;
    Component* FindByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    // The names from below `top` down to this one, joined by "/", after `lead`.
    std::string JoinedNames(const SceneObject* top, const char* lead) const;
    friend class World;
    friend class SceneLoader;
    friend class Component;
    friend class KeptCopies;

    struct Placement {
        Vec3 position;
        Quat rotation;
        Vec3 scale{1, 1, 1};
    };

    void AttachChild(std::unique_ptr<SceneObject> child, int index = -1);
    std::unique_ptr<SceneObject> DetachChild(SceneObject* child);
    void UpdateActiveInScene();
    // Marks the world values of this object and everything below it out of date. An object
    // out of date has every descendant out of date too, so the walk stops at one.
    void TransformChanged();
    // The component as a T, or null.
    template <class T>
    static T* As(Component& c);
    const Placement& Placed() const { return worldStale_ ? PlaceAgain() : placed_; }
    const Placement& PlaceAgain() const;

    World* world_;
    std::string name_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 relativePosition_;
    Quat relativeRotation_;
    Vec3 relativeScale_{1, 1, 1};
    mutable Placement placed_{};
    mutable bool worldStale_ = true;  // a new object has no world values yet
    std::uint64_t transformVersion_ = 0;
    bool active_ = true;
    bool activeInScene_ = false;
    bool inScene_ = false;  // part of the live scene; false for stored templates and trees being built
    bool survivesLoads_ = false;
    bool destroyPending_ = false;
    std::string templateName_;  // set on the root of a stored template
    // On the root of a copy of a stored template: what it was copied from, so its tree can
    // be kept for the next copy of the same template when it is destroyed.
    const SceneObject* copiedFrom_ = nullptr;
};

template <class T, class... Args>
T& SceneObject::Add(Args&&... args) {
    return static_cast<T&>(Add(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* SceneObject::As(Component& c) {
    // Whether components of a type are Ts is kept per T, for the first types asked about:
    // the language's cast compares type names on its way, too dear for the lookups a frame
    // makes. A type's record stands for its C++ type alone, so the answer holds for good.
    constexpr int kKept = 32;
    struct Answers {
        const void* types[kKept];
        bool yes[kKept];
        int count;
    };
    static Answers kept{};
    const void* type = c.type_;
    int at = 0;
    while (at < kept.count && kept.types[at] != type) ++at;
    if (at == kept.count) {
        T* cast = dynamic_cast<T*>(&c);
        if (!type || kept.count == kKept) return cast;
        kept.types[at] = type, kept.yes[at] = cast != nullptr, ++kept.count;
        return cast;
    }
    if (!kept.yes[at]) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(&c);
    else return dynamic_cast<T*>(&c);
}

template <class T>
T* SceneObject::Get() const {
    for (auto& c : components_)
        if (auto* t = As<T>(*c); t && !c->destroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = As<T>(*c)) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::FindInTree(bool includeInactive) const {
    if (!includeInactive && !activeInScene_ && inScene_) return nullptr;
    if (T* own = Get<T>()) return own;
    for (auto& child : children_)
        if (T* found = child->FindInTree<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
T* Component::Get() const {
    return owner_->Get<T>();
}

}  // namespace engine
