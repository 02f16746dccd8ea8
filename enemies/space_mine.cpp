// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/space_mine.h"

#include <cmath>

#include "core/advanced_object_pooler.h"
#include "core/report_once.h"
#include "effects/emitter_2d.h"
#include "enemies/alien_bullet.h"
#include "engine/math/angle.h"
#include "engine/platform/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

// Runs a mine as a small state machine stepped once a frame, whose states are entered strictly in
// order. Coming near the ship swaps the arming animation onto the animator, and the sprite that
// animation puts on the renderer is the signal to blast. The shrapnel follows on a later frame,
// taken from the shared bullet pool, and then the mine destroys its object.
STARWRAP_COMPONENT(SpaceMine);

namespace {
// The arming animation's last frame: the mine blasts when it shows.
constexpr const char* ARMED_FRAME = "Mine00055";
// Each piece of shrapnel is as hard as fifteen bullets and worth much more.
constexpr int SHRAPNEL_INTEGRITY = 15;
constexpr int SHRAPNEL_POINTS = 150;
}  // namespace

void SpaceMine::Visit(engine::Fields& f) {
    GameSprite::Visit(f);
    f("armed", armed)("animator", animator)("armedDistance", armedDistance)("blastSize", blastSize)(
        "shrapnelSpeed", shrapnelSpeed)("shrapnelParts", shrapnelParts);
    f.Runtime("_state", _state);
}

void SpaceMine::OnFirstFrame() {
    if (!animator) animator = Get<engine::Animator>();
}

void SpaceMine::OnFrame() {
    // With no ship the state machine stands still in whatever state it is in, so even an armed
    // mine waits to blast.
    const Kite::GameSprite* target = ship(world());
    if (!target) return;
    switch (_state) {
        case IDLE:
            if (engine::Vec3::Distance(target->object().position(), object().position()) < armedDistance) _Arm();
            break;
        case ARMING:
            if (_ArmingOver()) {
                Kite::Emitter2D::Play(world(), "", object().position(), blastSize, 0);
                _state = BLASTING;
            }
            break;
        case BLASTING:
            _Shrapnel();
            world().Destroy(&object());
            // Any further OnFrame now falls to the default case, so a second ring can't be thrown.
            _state = GONE;
            break;
        default: break;
    }
}

void SpaceMine::_Arm() {
    engine::Animator* own = animator.get();
    if (!own || !armed) {
        // The state stays IDLE here, so this is reached again each frame the ship is in range.
        if (Kite::ReportOnce::First(world(), this, "cannot arm"))
            engine::Log::Warning(object().Path() + ": a SpaceMine needs an Animator and its \"armed\" animation; "
                                 "this one never arms");
        return;
    }
    own->SetController(armed);
    _state = ARMING;
}

bool SpaceMine::_ArmingOver() {
    // Goes by the sprite on show, not by Animator::finished; an animation without that sprite
    // leaves the mine in ARMING.
    const engine::SpriteRenderer* sprite = GetSpriteRenderer();
    return sprite && sprite->sprite && sprite->sprite->name() == ARMED_FRAME;
}

void SpaceMine::_Shrapnel() {
    for (int i = 0; i < shrapnelParts; ++i) {
        engine::SceneObject* copy = Kite::AdvancedObjectPooler::GetAvailableObject(world(), "Alien Bullets");
        auto* bullet = copy ? copy->Get<AlienBullet>() : nullptr;
        // A bullet the pool can't supply leaves a gap; the others keep their angles, which depend
        // only on i.
        if (!bullet) continue;
        bullet->collisionData.structuralIntegrity = SHRAPNEL_INTEGRITY;
        bullet->collisionData.points = SHRAPNEL_POINTS;
        bullet->firedBy = "Space Mine";
        copy->SetPosition(object().position());
        copy->SetActivated(true);
        // With 16 parts the step is 22.5 degrees, so i = 4 flies at 90 degrees, straight along +y.
        float a = 360.0f / static_cast<float>(shrapnelParts) * static_cast<float>(i) * engine::kRadiansPerDegree;
        copy->SetAngles({0, 0, a * engine::kDegreesPerRadian});
        bullet->speed = engine::Vec3{std::cos(a), std::sin(a), 0} * shrapnelSpeed;
    }
}
