// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/boss_healthbar.h"

#include <algorithm>

#include "core/player_dash.h"
#include "enemies/boss.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

// Shows a boss's remaining integrity by scaling and tinting the bar's fill. OnFirstFrame records
// the starting integrity, fill length and bar position as references; OnAfterFrame measures
// against them and then moves the bar below the boss if it would cover the player's dash display.
STARWRAP_COMPONENT(BossHealthbar);

void BossHealthbar::Visit(engine::Fields& f) { f("fullColor", fullColor)("lowColor", lowColor); }

void BossHealthbar::OnFirstFrame() {
    engine::SceneObject* parent = object().parent();
    _boss = parent ? parent->Get<Boss>() : nullptr;
    _fill = object().Find("Fill");
    if (!_boss || !_fill || !_fill->Get<engine::SpriteRenderer>()) {
        engine::Log::Warning(object().Path() + ": a BossHealthbar sits on a child of a Boss and needs a child "
                             "\"Fill\" with a SpriteRenderer; this bar stays as it is");
        // Clearing _boss is what switches the bar off, as OnAfterFrame returns without one.
        _boss = nullptr;
        return;
    }
    // At least 1, because this value is the divisor of the share.
    _full = std::max(1, _boss->collisionData.structuralIntegrity);
    _fullLength = _fill->relativeScale().x;
    _above = object().relativePosition();
}

void BossHealthbar::OnAfterFrame() {
    const Boss* boss = _boss.get();
    engine::SceneObject* fill = _fill.get();
    if (!boss || !fill) return;
    // With 40 at the start, 10 left gives 0.25. Laser strikes can take integrity below zero, which
    // the clamp shows as an empty bar.
    float share = std::clamp(static_cast<float>(boss->collisionData.structuralIntegrity) / _full, 0.0f, 1.0f);
    engine::Vec3 scale = fill->relativeScale();
    fill->SetRelativeScale({_fullLength * share, scale.y, scale.z});
    fill->Get<engine::SpriteRenderer>()->color = engine::Color::Lerp(lowColor, fullColor, share);
    _KeepClearOfTheDisplay();
}

void BossHealthbar::_KeepClearOfTheDisplay() {
    PlayerDash* dash = PlayerDash::instance(world());
    const engine::Camera* camera = engine::Camera::Primary(world());
    const engine::SpriteRenderer* frame = object().Get<engine::SpriteRenderer>();
    if (!dash || !camera || !frame) return;
    // Tested where the bar would stand above, so it does not flicker between the two places.
    engine::Bounds box = frame->bounds();
    // Shifts the box from the bar's present place to its upper one; the shift is zero while the
    // bar already stands above.
    box.center = box.center + (object().parent()->PointToWorld(_above) - object().position());
    const bool below =
        dash->ScreenArea().Overlaps(camera->WorldToScreen(box.min()), camera->WorldToScreen(box.max()));
    if (below == _below) return;
    _below = below;
    // An offset of (0, 2) from the boss becomes (0, -2).
    object().SetRelativePosition(below ? engine::Vec3{_above.x, -_above.y, _above.z} : _above);
}
