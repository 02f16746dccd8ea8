// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace engine {

STARWRAP_COMPONENT(Animator);

namespace {
// Frame boundaries are met a hair early rather than a frame late when the sum of the frame
// times lands just short of one.
constexpr double kEpsilon = 1e-6;
// A frame time longer than this many clip changes drops the rest instead of spinning.
constexpr int kMaxTransitions = 64;
const std::string kNone;
}  // namespace

void Animator::Visit(Fields& f) { f("controller", controller_)("speed", speed_)("randomStart", randomStart_); }

void Animator::Describe(ComponentType& type) { type.Bind("Play", &Animator::Play); }

void Animator::SetController(const AnimationController* controller) {
    controller_ = controller;
    StartDefault(false);
}

void Animator::Play(const std::string& clip) {
    if (controller_ != playing_) StartDefault(false);
    const AnimationClip* found = controller_ ? controller_->Find(clip) : nullptr;
    if (!found) {
        std::string where = hasObject() ? " on " + object().Path() : "";
        Log::Warning("Animator" + where + ": no clip \"" + clip + "\" in " +
                     (controller_ ? "animation \"" + controller_->name() + "\"" : "its animation: it has none"));
        return;
    }
    Start(found);
}

const std::string& Animator::currentClip() const { return clip_ ? clip_->name : kNone; }

const Sprite* Animator::currentSprite() const { return clip_ ? clip_->frames[static_cast<size_t>(frame_)] : nullptr; }

const std::string& Animator::currentSpriteName() const {
    const Sprite* sprite = currentSprite();
    return sprite ? sprite->name() : kNone;
}

void Animator::OnCreate() {
    if (controller_ != playing_) StartDefault(randomStart_);
    else if (!shown_) Show();
}

void Animator::OnFrame() {
    const Clock& clock = world().clock();
    // frameSeconds is a float, and its sum drifts off a fixed frame time's grid within minutes;
    // the double clock does not.
    double seconds = lastTick_ == clock.frame - 1 ? clock.seconds - lastClock_ : clock.frameSeconds;
    lastTick_ = clock.frame;
    lastClock_ = clock.seconds;

    if (controller_ != playing_) StartDefault(false);
    if (!clip_) return;
    // A clip's clock starts at the end of the frame it was started in.
    if (clock.frame != startFrame_ && speed_ > 0) Advance(seconds * speed_);
    if (!shown_) Show();
}

void Animator::StartDefault(bool randomFrame) {
    playing_ = controller_;
    if (!controller_) {
        clip_ = nullptr;
        frame_ = 0;
        finished_ = false;
        return;
    }
    const AnimationClip& clip = controller_->defaultClip();
    int frame = 0;
    if (randomFrame && hasObject()) frame = world().random().WholeBetween(0, static_cast<int>(clip.frames.size()));
    Start(&clip, frame);
}

void Animator::Start(const AnimationClip* clip, int frame) {
    clip_ = clip;
    frame_ = frame;
    position_ = frame;
    finished_ = false;
    startFrame_ = hasObject() ? world().clock().frame : -1;
    shown_ = false;
    if (hasObject()) Show();
}

void Animator::Advance(double seconds) {
    position_ += seconds * clip_->frameRate;
    const AnimationClip* shownClip = clip_;
    for (int transitions = 0;; ++transitions) {
        double count = static_cast<double>(clip_->frames.size());
        if (position_ + kEpsilon < count) break;
        if (clip_->loop) {
            position_ = std::fmod(position_, count);
            if (position_ + kEpsilon >= count) position_ -= count;
            break;
        }
        const AnimationClip* next = clip_->next.empty() ? nullptr : playing_->Find(clip_->next);
        if (!next) {
            // Held at the end, so a later transition-free wait never overflows.
            position_ = count;
            finished_ = true;
            break;
        }
        if (transitions == kMaxTransitions) {
            position_ = 0;
            break;
        }
        // The time past the end belongs to the next clip, at that clip's rate.
        double leftover = (position_ - count) / clip_->frameRate;
        clip_ = next;
        position_ = std::max(0.0, leftover) * next->frameRate;
    }
    int last = static_cast<int>(clip_->frames.size()) - 1;
    int frame = std::clamp(static_cast<int>(std::floor(position_ + kEpsilon)), 0, last);
    if (frame != frame_ || clip_ != shownClip) {
        frame_ = frame;
        shown_ = false;
    }
}

void Animator::Show() {
    if (!clip_) return;
    // Looked up each time: the renderer may be added after the animator, or replaced.
    auto* renderer = object().Get<SpriteRenderer>();
    if (!renderer) return;
    renderer->sprite = clip_->frames[static_cast<size_t>(frame_)];
    shown_ = true;
}

}  // namespace engine
