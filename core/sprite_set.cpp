#include "core/sprite_set.h"

#include <algorithm>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/statics.h"

namespace Kite {

STARWRAP_COMPONENT(SpriteSet);

// The reset is registered from the definition's initialiser, where the private list is in reach.
std::vector<engine::Ref<SpriteSet>> SpriteSet::_spriteSet = [] {
    engine::Statics::Add(
        "SpriteSet._spriteSet", [] { _spriteSet.clear(); },
        [] {
            nlohmann::json ids = nlohmann::json::array();
            for (const auto& set : _spriteSet) ids.push_back(set ? nlohmann::json(set->id) : nlohmann::json());
            return ids;
        });
    return std::vector<engine::Ref<SpriteSet>>{};
}();

namespace {
// The set at a wrapped position; null for a negative position or an empty registry.
SpriteSet* At(const std::vector<engine::Ref<SpriteSet>>& sets, int index) {
    if (index < 0 || sets.empty()) return nullptr;
    return sets[static_cast<size_t>(index) % sets.size()].get();
}
}  // namespace

void SpriteSet::Visit(engine::Fields& f) { f("id", id)("sprite", sprite); }

void SpriteSet::OnCreate() { _spriteSet.emplace_back(this); }

void SpriteSet::OnDestroyed() {
    std::erase_if(_spriteSet, [this](const engine::Ref<SpriteSet>& set) { return set.get() == this; });
}

int SpriteSet::FindIndex(const std::string& id) {
    for (size_t i = 0; i < _spriteSet.size(); ++i)
        if (_spriteSet[i] && _spriteSet[i]->id == id) return static_cast<int>(i);
    return -1;
}

SpriteSet* SpriteSet::Find(const std::string& id) {
    int index = FindIndex(id);
    return index < 0 ? nullptr : _spriteSet[index].get();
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
