// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scene/scene_object.h"

#include <algorithm>
#include <cstring>

#include "engine/scene/component_registry.h"
#include "engine/scene/world.h"

namespace engine {

// Keeps the scene tree, its active flags, transforms and components in step as objects move and
// change. Parents, or the world for roots, own objects through unique_ptr, while parent_ is a
// plain pointer back, so a move hands the owning pointer from one list to another. Transform
// setters store relative values and mark the subtree out of date; the next read of a world value
// works it out through the parents. The world hears of activation and component changes only while
// inScene_ is set.
SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    Invalidate();
    // Cleared by hand so that children go while this object's components still exist; members left
    // to themselves would be destroyed in reverse order, components_ first.
    children_.clear();
    components_.clear();
}

// Names joined once from the top, so a path costs its length, not its depth squared.
std::string SceneObject::Path() const { return JoinedNames(nullptr, "/"); }

std::string SceneObject::TemplateName() const {
    const SceneObject* stored = this;
    while (stored && stored->templateName_.empty()) stored = stored->parent_;
    if (!stored) return {};
    // The stored name stands in for the root's own name: Gun under Turret in the template "Tank"
    // gives "Tank/Turret/Gun".
    return stored == this ? templateName_ : stored->templateName_ + "/" + JoinedNames(stored, "");
}

std::string SceneObject::JoinedNames(const SceneObject* top, const char* lead) const {
    // Each name counts one extra for a separator, and the topmost has none, hence length - 1. For
    // "/A/Bc" that is 1 + 3 + 2 - 1 = 5. `top` must be null or a true ancestor, or the walk would
    // not stop at it.
    size_t length = std::strlen(lead);
    for (const SceneObject* at = this; at != top; at = at->parent_) length += at->name_.size() + 1;
    std::string out(length - 1, '/');
    std::memcpy(out.data(), lead, std::strlen(lead));
    size_t end = out.size();
    for (const SceneObject* at = this; at != top; at = at->parent_) {
        end -= at->name_.size();
        std::memcpy(out.data() + end, at->name_.data(), at->name_.size());
        --end;  // the separator the constructor already wrote
    }
    return out;
}

void SceneObject::SetActivated(bool active) {
    if (active_ == active) return;
    active_ = active;
    UpdateActiveInScene();
    if (inScene_) world_->SyncComponents(*this);
}

void SceneObject::UpdateActiveInScene() {
    // Reads the parent's flag, so parents must be settled before their children; the recursion
    // goes downwards for that reason.
    activeInScene_ = inScene_ && active_ && (!parent_ || parent_->activeInScene_);
    for (auto& child : children_) child->UpdateActiveInScene();
}

void SceneObject::SetSurvivesLoads(bool survive) {
    survivesLoads_ = survive;
    if (survive && parent_) MoveUnder(nullptr);
}

int SceneObject::IndexInParent() const {
    const auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    // Not in the list, as with the root of a tree that is still being built.
    return -1;
}

void SceneObject::SetIndexInParent(int index) {
    auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    int from = IndexInParent();
    if (from < 0) return;
    // The index counts places after the object is taken out: moving A to 2 in A B C D gives B C A
    // D.
    int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    auto self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(self));
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        auto slash = path.find('/');
        auto name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        // The first live child of that name wins, and the search doesn't go back to try a later
        // namesake if the rest of the path fails.
        for (auto& child : at->children_)
            if (child->name_ == name && !child->destroyPending_) {
                next = child.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

bool SceneObject::IsDescendantOf(const SceneObject* ancestor) const {
    for (const SceneObject* at = this; at; at = at->parent_)
        if (at == ancestor) return true;
    return false;
}

void SceneObject::MoveUnder(SceneObject* parent, bool keepWorldPlacement) {
    // An object counts as its own descendant here, so this refuses the object itself as well as
    // anything below it, which would close a loop.
    if (parent == parent_ || (parent && parent->IsDescendantOf(this))) return;
    // Read before detaching, since afterwards these would be worked out through the new parent.
    Vec3 position = this->position();
    Quat rotation = this->rotation();
    Vec3 scale = worldScale();
    std::unique_ptr<SceneObject> self;
    if (parent_) {
        self = parent_->DetachChild(this);
    } else {
        auto& roots = world_->roots_;
        auto it = std::find_if(roots.begin(), roots.end(), [this](auto& r) { return r.get() == this; });
        if (it == roots.end()) return;  // a tree being built: its owner places it
        self = std::move(*it);
        roots.erase(it);
    }
    if (parent) {
        parent->AttachChild(std::move(self));
    } else {
        parent_ = nullptr;
        world_->roots_.push_back(std::move(self));
    }
    if (keepWorldPlacement) {
        SetPosition(position);
        SetRotation(rotation);
        Vec3 above = parent_ ? parent_->worldScale() : Vec3{1, 1, 1};
        // A world scale of 4 under a parent scaled by 2 becomes 2. On an axis where the parent's
        // scale is 0 the world value is kept as it is.
        auto safe = [](float s, float by) { return by != 0 ? s / by : s; };
        relativeScale_ = {safe(scale.x, above.x), safe(scale.y, above.y), safe(scale.z, above.z)};
    }
    TransformChanged();
    bool wasActive = activeInScene_;
    UpdateActiveInScene();
    if (inScene_ && wasActive != activeInScene_) world_->SyncComponents(*this);
}

void SceneObject::AttachChild(std::unique_ptr<SceneObject> child, int index) {
    child->parent_ = this;
    child->TransformChanged();
    child->inScene_ = inScene_;
    if (index < 0 || index > static_cast<int>(children_.size())) children_.push_back(std::move(child));
    else children_.insert(children_.begin() + index, std::move(child));
}

// The caller becomes the owner, and dropping the result destroys the child. Null when it is not a
// direct child.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    auto out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    out->TransformChanged();
    return out;
}

void SceneObject::TransformChanged() {
    // Several moves with no read of the world values between them raise the version once.
    if (worldStale_) return;
    worldStale_ = true;
    ++transformVersion_;
    for (auto& child : children_) child->TransformChanged();
}

const SceneObject::Placement& SceneObject::PlaceAgain() const {
    if (parent_) {
        // Brings the parents up to date first, so an up-to-date object never sits below a stale
        // one. With the parent at x = 10, scale 2 and no rotation, a relative x of 3 lands at 16.
        const Placement& above = parent_->Placed();
        placed_.position = above.position + above.rotation.Rotate(above.scale.Scaled(relativePosition_));
        placed_.rotation = above.rotation * relativeRotation_;
        placed_.scale = above.scale.Scaled(relativeScale_);
    } else {
        placed_ = {relativePosition_, relativeRotation_, relativeScale_};
    }
    worldStale_ = false;
    return placed_;
}

void SceneObject::SetPosition(Vec3 world) {
    relativePosition_ = parent_ ? parent_->PointFromWorld(world) : world;
    TransformChanged();
}

void SceneObject::SetRotation(Quat world) {
    relativeRotation_ = (parent_ ? parent_->rotation().Inverse() * world : world).Normalized();
    TransformChanged();
}

Vec3 SceneObject::PointFromWorld(Vec3 world) const {
    // Undoes PlaceAgain in reverse: position, rotation, then scale, so x = 16 goes back to (16 -
    // 10) / 2 = 3. An axis scaled to 0 gives 0.
    Vec3 unrotated = rotation().Inverse().Rotate(world - position());
    Vec3 s = worldScale();
    auto safe = [](float v, float by) { return by != 0 ? v / by : 0.0f; };
    return {safe(unrotated.x, s.x), safe(unrotated.y, s.y), safe(unrotated.z, s.z)};
}

Component& SceneObject::Add(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.owner_ = this;
    // Owner and type are set before the world registers the component; a type already set by its
    // maker is kept.
    if (!added.type_) added.SetType(&ComponentRegistry::Instance().FindOrAdd(typeid(added)));
    components_.push_back(std::move(component));
    if (inScene_) {
        world_->Register(added);
        world_->SyncComponent(added);
    }
    return added;
}

Component* SceneObject::FindByTypeName(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->type().name() == typeName && !c->destroyed()) return c.get();
    return nullptr;
}

World& Component::world() const { return owner_->world(); }

void Component::SetType(const ComponentType* type) {
    type_ = type;
    typeNumber_ = type ? type->number() : kUnnumbered;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A component may be switched before it has an owner; then only the flag changes.
    if (owner_ && owner_->inScene_) owner_->world().SyncComponent(*this);
}

}  // namespace engine
