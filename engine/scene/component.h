// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/scene/object.h"

namespace engine {

class ComponentType;
class Fields;
class SceneObject;
class World;

// Base of every behaviour attached to a scene object. The world calls the hooks in the
// frame order of the architecture notes; a component sees them only while it exists.
class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& object() const { return *owner_; }
    bool hasObject() const { return owner_ != nullptr; }
    World& world() const;
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the scene.
    bool running() const { return on_; }

    template <class T>
    T* Get() const;

    // Every authored field, once: serves loading, copying and the dump.
    virtual void Visit(Fields&) {}

    // Created: the first time the object is active in the scene (load, copy or activation).
    virtual void OnCreate() {}
    // Became enabled and active in the scene; and the reverse.
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    // Once, before the first per-frame call.
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    // After every component's per-frame call.
    virtual void OnAfterFrame() {}
    // At destruction, for components that were created.
    virtual void OnDestroyed() {}

    virtual void OnSceneLoaded(const std::string& /*scene*/) {}
    virtual void OnFocusChanged(bool /*focused*/) {}
    virtual void OnSystemPause(bool /*paused*/) {}
    // A renderer of this object was seen by a camera last frame and is seen by none now.
    virtual void OnLeftView() {}

protected:
    // What a component type holds is assigned; its place in the world is not. A pooled copy
    // starts afresh by being assigned a new component's values (ComponentType::Renew).
    Component& operator=(const Component&) { return *this; }

private:
    friend class SceneObject;
    friend class World;
    friend class SceneLoader;
    friend class KeptCopies;

    SceneObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool on_ = false;
    bool firstFrameDone_ = false;
    bool destroying_ = false;
    bool listed_ = false;  // in the world's frame list
};

}  // namespace engine
