// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sprite_set.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

namespace Kite {

// Looks up sprites and sprite counts in the world's list of live sets, by position or by id. The
// lookups by id first turn the id into a position and then hand over to the ones by position, so
// both follow the same wrapping rules.
STARWRAP_COMPONENT(SpriteSet);

namespace {
// The set at a wrapped position; null for a negative position or an empty registry.
SpriteSet* At(const Members<SpriteSet>& sets, int index) {
    if (index < 0 || sets.empty()) return nullptr;
    // With 3 sets, index 7 gives the set at 1. The negative check above comes first because the
    // cast would turn -1 into a huge position.
    return sets[static_cast<size_t>(index) % sets.size()];
}
}  // namespace

void SpriteSet::Visit(engine::Fields& f) { f("id", id)("sprite", sprite); }

int SpriteSet::FindIndex(engine::World& world, const std::string& id) {
    return _spriteSet(world).IndexWhere([&id](const SpriteSet& set) { return set.id == id; });
}

SpriteSet* SpriteSet::Find(engine::World& world, const std::string& id) {
    int index = FindIndex(world, id);
    return index < 0 ? nullptr : _spriteSet(world)[index];
}

int SpriteSet::Count(engine::World& world, int index) {
    SpriteSet* set = At(_spriteSet(world), index);
    return set ? static_cast<int>(set->sprite.size()) : 0;
}

int SpriteSet::Count(engine::World& world, const std::string& id) {
    int index = FindIndex(world, id);
    // An unknown id gives -1, which keeps it apart from a set that exists but holds no sprites,
    // whose count is 0.
    return index < 0 ? -1 : Count(world, index);
}

const engine::Sprite* SpriteSet::GetSprite(engine::World& world, int index, int spriteIndex) {
    SpriteSet* set = At(_spriteSet(world), index);
    // The empty check also protects the modulo below from dividing by zero.
    if (!set || spriteIndex < 0 || set->sprite.empty()) return nullptr;
    return set->sprite[static_cast<size_t>(spriteIndex) % set->sprite.size()];
}

const engine::Sprite* SpriteSet::GetSprite(engine::World& world, const std::string& id, int spriteIndex) {
    int index = FindIndex(world, id);
    return index < 0 ? nullptr : GetSprite(world, index, spriteIndex);
}

}  // namespace Kite
