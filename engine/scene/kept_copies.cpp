// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scene/kept_copies.h"

#include "engine/scene/component_type.h"
#include "engine/scene/world.h"

namespace engine {

// Stores copies of templates that are not in use and turns them back into new ones. Keep admits a
// tree only if its shape matches its template's, and resets its components; Take pops one from
// that template's pool, and Renew walks copy and original side by side by index. Renew makes no
// checks of its own, so it depends on the shape check in Keep. Fresh lends one untouched component
// per type as the source of each reset.
bool KeptCopies::Keepable(const SceneObject& original) {
    const SceneObject* root = &original;
    while (root->parent_) root = root->parent_;
    return !root->inScene_ && !root->templateName_.empty();
}

void KeptCopies::Keep(std::unique_ptr<SceneObject> tree) {
    const SceneObject* original = tree->copiedFrom_;
    // The tree was passed by value, so returning here frees it.
    if (!original || !SameShape(*tree, *original)) return;
    // Made new at once as well, so a kept copy holds nothing of its last life while it waits
    // (a renderer seen then is not looked at again by the visibility pass).
    World::ForEachIn(*tree, [this](SceneObject& o) {
        for (const auto& component : o.components_) component->type_->Renew(*component, Fresh(*component->type_));
    });
    pools_[original].push_back(std::move(tree));
}

const Component& KeptCopies::Fresh(const ComponentType& type) {
    auto& fresh = fresh_[&type];
    if (!fresh) fresh = type.Create();
    return *fresh;
}

void KeptCopies::Clear() {
    pools_.clear();
    fresh_.clear();
}

void KeptCopies::Reserve(const SceneObject& original, size_t more) {
    auto& pool = pools_[&original];
    // Counts the copies already waiting, so adding `more` others does not reallocate.
    pool.reserve(pool.size() + more);
}

const ComponentType* KeptCopies::Unrenewable(const SceneObject& tree) {
    // Destroyed components are passed over because a copy does not contain them.
    for (const auto& component : tree.components_)
        if (!component->destroyed() && !component->type_->renewable()) return component->type_;
    for (const auto& child : tree.children_)
        if (const ComponentType* type = Unrenewable(*child)) return type;
    return nullptr;
}

bool KeptCopies::SameShape(const SceneObject& copy, const SceneObject& original) {
    if (copy.children_.size() != original.children_.size()) return false;
    size_t at = 0;
    for (const auto& component : original.components_) {
        // Skipped without moving `at`: an original with A, a destroyed B and C matches a copy with
        // A and C.
        if (component->destroyed()) continue;
        if (at == copy.components_.size()) return false;
        const Component& copied = *copy.components_[at++];
        if (copied.type_ != component->type_ || !copied.type_->renewable()) return false;
    }
    // Components left over were added to the copy during play, and nothing in the template could
    // renew them.
    if (at != copy.components_.size()) return false;
    for (size_t i = 0; i < original.children_.size(); ++i)
        if (!SameShape(*copy.children_[i], *original.children_[i])) return false;
    return true;
}

std::unique_ptr<SceneObject> KeptCopies::Take(const SceneObject& original, std::string_view suffix,
                                             CopyContext& context) {
    auto found = pools_.find(&original);
    if (found == pools_.end() || found->second.empty()) return nullptr;
    std::unique_ptr<SceneObject> tree = std::move(found->second.back());
    found->second.pop_back();
    Renew(*tree, original, context);
    tree->name_.append(suffix);
    return tree;
}

void KeptCopies::Renew(SceneObject& copy, const SceneObject& original, CopyContext& context) {
    context.Add(&original, &copy);
    copy.Revive();
    copy.name_.assign(original.name_);
    copy.relativePosition_ = original.relativePosition_;
    copy.relativeRotation_ = original.relativeRotation_;
    copy.relativeScale_ = original.relativeScale_;
    copy.active_ = original.active_;
    copy.activeInScene_ = copy.inScene_ = copy.survivesLoads_ = copy.destroyPending_ = false;
    // A new version, so nothing kept from the last life's transform is taken for this one.
    if (!copy.worldStale_) {
        copy.worldStale_ = true;
        ++copy.transformVersion_;
    }
    size_t at = 0;
    for (const auto& component : original.components_) {
        // Must skip the same components as SameShape, or the two lists fall out of step.
        if (component->destroyed()) continue;
        Component& renewed = *copy.components_[at++];
        // Object's assignment leaves the handle alone, so the component stays destroyed until
        // Revive. Refs from its last life still read null, as their life count is older.
        renewed.type_->Renew(renewed, Fresh(*renewed.type_));
        renewed.Revive();
        renewed.enabled_ = component->enabled_;
        renewed.created_ = renewed.on_ = renewed.firstFrameDone_ = renewed.destroying_ = false;
        context.Add(component.get(), &renewed);
    }
    for (size_t i = 0; i < original.children_.size(); ++i) Renew(*copy.children_[i], *original.children_[i], context);
}

}  // namespace engine
