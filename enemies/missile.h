// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/game_behaviour.h"
#include "core/sound.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

// A homing missile: it turns towards its target at a bounded rate and flies nose first along
// its +x. It is an alien in every respect (collisions, the nuke, the level's end) but has no
// push, no wrap and no lifetime: it hangs where it is once its target is gone.
class Missile : public Kite::GameBehaviour {
public:
    // The ship when not set.
    engine::Ref<engine::SceneObject> target;
    float speed = 2;
    // Degrees a second at most.
    float rotationSpeed = 1000;
    const engine::AudioClip* explosionSound = nullptr;
    Kite::Sound missileSound;

    // Listed with the aliens.
    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnKilled(Kite::GameBehaviour* opponent) override;

private:
    void _Chase(const engine::SceneObject& chased);

    engine::Ref<engine::Animator> _animator;
    bool _killed = false;
};
