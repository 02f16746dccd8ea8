// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>

#include "core/game_behaviour.h"
#include "engine/math/color.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

// The laser beam: stretched from its source to its target and fading for its short life, it
// destroys the target when it expires. Children: 0 the beam sprite (pivot at its starting end),
// 1 the glow at the source, 2 the glow at the target.
class Laser : public engine::Component {
public:
    engine::Color flashColor{1, 1, 1, 1};

    void Visit(engine::Fields& f) override;
    void OnFrame() override;

    void Fire(Kite::GameBehaviour* source, Kite::GameBehaviour* target, float ttl, float size);
    // The beam strikes: no exchange of damage and no points, only the kill; a boss only wears down.
    virtual void OnKilled();

private:
    void _Update();
    void _Place();
    void _Fade();

    float _size = 1;
    float _ttl = 1;
    float _ttlTimer = 1;
    engine::Ref<Kite::GameBehaviour> _source;
    engine::Ref<Kite::GameBehaviour> _target;
    engine::Color _startColor{1, 1, 1, 1};
    engine::Color _targetColor{1, 1, 1, 0};
    std::array<engine::Ref<engine::SpriteRenderer>, 3> _spriteRenderer;
    bool _started = false;
};
