// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/field_context.h"
#include "engine/scene/scene_object.h"

namespace engine {

// The most copies a template's pool is filled with at load.
inline constexpr int kMostKeptCopies = 1024;

// Copies of stored templates kept for the world to hand out again: a copy destroyed in play
// waits here instead of being freed, and the next copy of its template is made of it, so
// making an enemy, a rock's debris or a shot in play takes no memory. Pools are filled when
// a template loads, as many as its data asks for.
class KeptCopies {
public:
    // The tree of a copy made at load, or of one destroyed (its hooks done): kept when it has
    // its template's shape and every one of its components can start afresh; freed otherwise.
    void Keep(std::unique_ptr<SceneObject> tree);
    // A kept copy of the template made new: its objects and components as a copy has them
    // before its fields are copied (every member a new component's, transform and activation
    // the template's), each pair added to the context. Null when none is kept.
    std::unique_ptr<SceneObject> Take(const SceneObject& original, std::string_view suffix, CopyContext& context);
    // Whether copies of this object can be kept: it belongs to a stored template.
    static bool Keepable(const SceneObject& original);
    // The pool of `original` keeps room for `more` copies.
    void Reserve(const SceneObject& original, size_t more);
    // The first component type in the tree that cannot start afresh, or null.
    static const ComponentType* Unrenewable(const SceneObject& tree);
    void Clear();

private:
    static bool SameShape(const SceneObject& copy, const SceneObject& original);
    void Renew(SceneObject& copy, const SceneObject& original, CopyContext& context);
    // A new component of the type, made once per world, that renewed ones are assigned from.
    const Component& Fresh(const ComponentType& type);

    std::unordered_map<const SceneObject*, std::vector<std::unique_ptr<SceneObject>>> pools_;
    std::unordered_map<const ComponentType*, std::unique_ptr<Component>> fresh_;
};

}  // namespace engine
