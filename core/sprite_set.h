// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "core/instance_list.h"

namespace Kite {

// A named array of sprites, found by id from anywhere. Positions wrap, so a caller can step
// through the sprites with an ever-growing counter.
class SpriteSet : public engine::Component {
public:
    std::string id;
    std::vector<const engine::Sprite*> sprite;

    static void Describe(engine::ComponentType& type) { ListWhileAlive<SpriteSet, _spriteSet>(type); }
    void Visit(engine::Fields& f) override;

    static int FindIndex(engine::World& world, const std::string& id);
    static SpriteSet* Find(engine::World& world, const std::string& id);
    // Sprites of the set at index modulo the number of sets; 0 for a negative index or no sets.
    static int Count(engine::World& world, int index);
    // -1 when no set has the id.
    static int Count(engine::World& world, const std::string& id);
    // Both positions wrap; null for a negative position, no sets or an empty set.
    static const engine::Sprite* GetSprite(engine::World& world, int index, int spriteIndex);
    static const engine::Sprite* GetSprite(engine::World& world, const std::string& id, int spriteIndex);

private:
    // In order of creation.
    static constexpr InstanceList<SpriteSet, "SpriteSet._spriteSet", IdsOf<SpriteSet>> _spriteSet{};
};

}  // namespace Kite
