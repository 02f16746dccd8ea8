// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sprite_set.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/statics.h"

namespace Kite {

STARWRAP_COMPONENT(SpriteSet);

InstanceList<SpriteSet> SpriteSet::_spriteSet{"SpriteSet._spriteSet", IdsOf<SpriteSet>};

namespace {
// The set at a wrapped position; null for a negative position or an empty registry.
SpriteSet* At(const InstanceList<SpriteSet>& sets, int index) {
    if (index < 0 || sets.empty()) return nullptr;
    return sets[static_cast<size_t>(index) % sets.size()];
}
}  // namespace

void SpriteSet::Visit(engine::Fields& f) { f("id", id)("sprite", sprite); }

void SpriteSet::OnCreate() { _spriteSet.Add(this); }

void SpriteSet::OnDestroyed() {
    _spriteSet.Remove(this);
}

int SpriteSet::FindIndex(const std::string& id) {
    for (size_t i = 0; i < _spriteSet.size(); ++i)
        if (_spriteSet[i]->id == id) return static_cast<int>(i);
    return -1;
}

SpriteSet* SpriteSet::Find(const std::string& id) {
    int index = FindIndex(id);
    return index < 0 ? nullptr : _spriteSet[index];
}

int SpriteSet::Count(int index) {
    SpriteSet* set = At(_spriteSet, index);
    return set ? static_cast<int>(set->sprite.size()) : 0;
}

int SpriteSet::Count(const std::string& id) {
    int index = FindIndex(id);
    return index < 0 ? -1 : Count(index);
}

const engine::Sprite* SpriteSet::GetSprite(int index, int spriteIndex) {
    SpriteSet* set = At(_spriteSet, index);
    if (!set || spriteIndex < 0 || set->sprite.empty()) return nullptr;
    return set->sprite[static_cast<size_t>(spriteIndex) % set->sprite.size()];
}

const engine::Sprite* SpriteSet::GetSprite(const std::string& id, int spriteIndex) {
    int index = FindIndex(id);
    return index < 0 ? nullptr : GetSprite(index, spriteIndex);
}

}  // namespace Kite
