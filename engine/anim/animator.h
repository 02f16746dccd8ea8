// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>

#include "engine/anim/animation_controller.h"
#include "engine/scene/component.h"
#include "engine/scene/component_type.h"

namespace engine {

class SpriteRenderer;

// Plays an AnimationController on the SpriteRenderer of its own object. The first frame is
// shown when the animator is created, so nothing draws a frameless sprite; after that the
// clip advances in the per-frame step while the animator is enabled, and a disabled one
// holds its frame (that is how the game freezes animation during a pause).
//
// Timing is exact under a fixed frame time: a clip started in frame F shows frame
// floor(k * dt * frameRate * speed) in frame F + k, whichever component started it and
// whether it ran before or after the animator in that frame.
class Animator final : public Component {
public:
    void Visit(Fields& f) override;
    static void Describe(ComponentType& type);

    const AnimationController* controller() const { return controller_; }
    // Puts another controller on and starts its default clip from its first frame; null
    // stops animating and leaves the sprite as it is.
    void SetController(const AnimationController* controller);
    // Starts the named clip from its first frame, even when it is the one playing. An
    // unknown name is logged and changes nothing.
    void Play(const std::string& clip);

    // 1 is the clip's own rate; 0 (or below) stands still.
    float speed() const { return speed_; }

    // Empty while there is no controller.
    const std::string& currentClip() const;
    // Index into the current clip's frames.
    int currentFrame() const { return frame_; }
    const Sprite* currentSprite() const;
    const std::string& currentSpriteName() const;
    // A non-looping clip with no next clip has shown its last frame for its full time.
    bool finished() const { return finished_; }

    void OnCreate() override;
    void OnFrame() override;

private:
    void StartDefault(bool randomFrame);
    void Start(const AnimationClip* clip, int frame = 0);
    void Advance(double seconds);
    void Show();

    const AnimationController* controller_ = nullptr;
    float speed_ = 1;
    bool randomStart_ = false;

    const AnimationController* playing_ = nullptr;  // the controller clip_ belongs to
    const AnimationClip* clip_ = nullptr;
    double position_ = 0;  // frames into the clip, fractions included
    int frame_ = 0;
    bool finished_ = false;
    bool shown_ = false;  // the renderer shows frame_; false until there is a renderer to show it on
    int64_t startFrame_ = -1;
    int64_t lastTick_ = -1;
    double lastClock_ = 0;
};

}  // namespace engine
