// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/boss_healthbar.h"

#include <algorithm>

#include "enemies/boss.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

STARWRAP_COMPONENT(BossHealthbar);

void BossHealthbar::Visit(engine::Fields& f) { f("fullColor", fullColor)("lowColor", lowColor); }

void BossHealthbar::OnFirstFrame() {
    engine::SceneObject* parent = object().parent();
    _boss = parent ? parent->Get<Boss>() : nullptr;
    _fill = object().Find("Fill");
    if (!_boss || !_fill || !_fill->Get<engine::SpriteRenderer>()) {
        engine::Log::Warning(object().Path() + ": a BossHealthbar sits on a child of a Boss and needs a child "
                             "\"Fill\" with a SpriteRenderer; this bar stays as it is");
        _boss = nullptr;
        return;
    }
    _full = std::max(1, _boss->collisionData.structuralIntegrity);
    _fullLength = _fill->relativeScale().x;
}

void BossHealthbar::OnAfterFrame() {
    const Boss* boss = _boss.get();
    engine::SceneObject* fill = _fill.get();
    if (!boss || !fill) return;
    float share = std::clamp(static_cast<float>(boss->collisionData.structuralIntegrity) / _full, 0.0f, 1.0f);
    engine::Vec3 scale = fill->relativeScale();
    fill->SetRelativeScale({_fullLength * share, scale.y, scale.z});
    fill->Get<engine::SpriteRenderer>()->color = engine::Color::Lerp(lowColor, fullColor, share);
}
