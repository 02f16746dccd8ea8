// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/laser.h"

#include "enemies/boss.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

// Runs a beam between two objects from the shot to the kill. Fire stores both ends and the life,
// then updates at once, so the beam is placed in the same call; OnFrame repeats that update while
// the game is not paused. Each update places the beam, then either fades it or, with the time used
// up, strikes the target and destroys the beam's object.
STARWRAP_COMPONENT(Laser);

void Laser::Visit(engine::Fields& f) {
    f("flashColor", flashColor);
    f.Runtime("_ttlTimer", _ttlTimer);
}

void Laser::Fire(Kite::GameBehaviour* source, Kite::GameBehaviour* target, float ttl, float size) {
    _source = source;
    _target = target;
    _size = size;
    _ttl = _ttlTimer = ttl;
    _Update();
}

void Laser::OnFrame() {
    if (!Kite::GameBehaviour::paused(world())) _Update();
}

void Laser::_Update() {
    // With either end gone the beam is removed without a kill. The steps below rely on this check
    // and use both references untested.
    if (!_source || !_target) {
        _source = _target = nullptr;
        world().Destroy(&object());
        return;
    }
    // Done once, on the first update: the parts are placed by world position later, and child
    // renderers that are missing stay null.
    if (!_started) {
        _started = true;
        object().SetPosition({0, 0, 0});
        for (size_t i = 0; i < _spriteRenderer.size(); ++i)
            if (engine::SceneObject* part = object().child(i)) _spriteRenderer[i] = part->Get<engine::SpriteRenderer>();
    }
    _Place();
    // Only a timer above 0 leads to the fade, so its division by _ttl is sound: Fire sets both to
    // the same number. A shot with a ttl of 0 kills within Fire itself.
    if (_ttlTimer > 0) {
        _Fade();
        return;
    }
    OnKilled();
    world().Destroy(&object());
}

void Laser::_Place() {
    if (engine::SpriteRenderer* beam = _spriteRenderer[0].get()) {
        engine::SceneObject& part = beam->object();
        part.SetPosition(_source->object().position());
        part.SetRelativeAngles({0, 0, Kite::GameBehaviour::GetAngleInDegrees(&_target->object(), &_source->object())});
    }
}

// With a ttl of 0.5 and 0.125 left, the blend factor is 0.25, so the beam's alpha is 0.25 as well.
void Laser::_Fade() {
    // From the start colour at the shot to the target colour as the life runs out.
    engine::Color beamColor = engine::Color::Lerp(_targetColor, _startColor, _ttlTimer / _ttl);
    engine::Color glow = flashColor.WithAlpha(beamColor.a);
    engine::Vec3 from = _source->object().position(), to = _target->object().position();
    if (engine::SpriteRenderer* start = _spriteRenderer[1].get()) {
        start->color = glow;
        start->object().SetPosition(from);
    }
    if (engine::SpriteRenderer* end = _spriteRenderer[2].get()) {
        end->color = glow;
        end->object().SetPosition(to);
    }
    // Counted down before the check for the beam sprite, so a laser without one still expires.
    _ttlTimer -= world().clock().frameSeconds;
    engine::SpriteRenderer* beam = _spriteRenderer[0].get();
    if (!beam) return;
    beam->color = beamColor;
    float length = beam->sprite ? beam->sprite->worldSize().x : 0;
    // A sprite 1.5 wide spanning a distance of 6 gets an x scale of 4.
    if (length > 0) beam->object().SetRelativeScale({engine::Vec3::Distance(from, to) / length, _size, 1});
}

void Laser::OnKilled() {
    if (Kite::GameBehaviour* target = _target.get()) {
        if (Boss* boss = target->object().Get<Boss>()) boss->OnHitByLaser(nullptr);
        else target->OnKilled(nullptr);
    }
    // With no target, a further update would take the early exit, so the kill cannot happen twice.
    _target = nullptr;
}
