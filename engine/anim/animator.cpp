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

void Animator::Visit(Fields& f) { f("controller", _controller)("speed", _speed)("randomStart", _randomStart); }

void Animator::Describe(ComponentType& type) { type.Bind("Play", &Animator::Play); }

void Animator::SetController(const AnimationController* controller) {
    _controller = controller;
    StartDefault(false);
}

void Animator::Play(const std::string& clip) {
    if (_controller != _playing) StartDefault(false);
    const AnimationClip* found = _controller ? _controller->Find(clip) : nullptr;
    if (!found) {
        std::string where = hasObject() ? " on " + object().Path() : "";
        Log::Warning("Animator" + where + ": no clip \"" + clip + "\" in " +
                     (_controller ? "animation \"" + _controller->name() + "\"" : "its animation: it has none"));
        return;
    }
    Start(found);
}

const std::string& Animator::currentClip() const { return _clip ? _clip->name : kNone; }

const Sprite* Animator::currentSprite() const { return _clip ? _clip->frames[static_cast<size_t>(_frame)] : nullptr; }

const std::string& Animator::currentSpriteName() const {
    const Sprite* sprite = currentSprite();
    return sprite ? sprite->name() : kNone;
}

void Animator::OnCreate() {
    if (_controller != _playing) StartDefault(_randomStart);
    else if (!_shown) Show();
}

void Animator::OnFrame() {
    const Time& time = world().time();
    // deltaTime is a float, and its sum drifts off a fixed frame time's grid within minutes;
    // the double clock does not.
    double seconds = _lastTick == time.frameCount - 1 ? time.time - _lastClock : time.deltaTime;
    _lastTick = time.frameCount;
    _lastClock = time.time;

    if (_controller != _playing) StartDefault(false);
    if (!_clip) return;
    // A clip's clock starts at the end of the frame it was started in.
    if (time.frameCount != _startFrame && _speed > 0) Advance(seconds * _speed);
    if (!_shown) Show();
}

void Animator::StartDefault(bool randomFrame) {
    _playing = _controller;
    if (!_controller) {
        _clip = nullptr;
        _frame = 0;
        _finished = false;
        return;
    }
    const AnimationClip& clip = _controller->defaultClip();
    int frame = 0;
    if (randomFrame && hasObject()) frame = world().random().RangeInt(0, static_cast<int>(clip.frames.size()));
    Start(&clip, frame);
}

void Animator::Start(const AnimationClip* clip, int frame) {
    _clip = clip;
    _frame = frame;
    _position = frame;
    _finished = false;
    _startFrame = hasObject() ? world().time().frameCount : -1;
    _shown = false;
    if (hasObject()) Show();
}

void Animator::Advance(double seconds) {
    _position += seconds * _clip->frameRate;
    const AnimationClip* shownClip = _clip;
    for (int transitions = 0;; ++transitions) {
        double count = static_cast<double>(_clip->frames.size());
        if (_position + kEpsilon < count) break;
        if (_clip->loop) {
            _position = std::fmod(_position, count);
            if (_position + kEpsilon >= count) _position -= count;
            break;
        }
        const AnimationClip* next = _clip->next.empty() ? nullptr : _playing->Find(_clip->next);
        if (!next) {
            // Held at the end, so a later transition-free wait never overflows.
            _position = count;
            _finished = true;
            break;
        }
        if (transitions == kMaxTransitions) {
            _position = 0;
            break;
        }
        // The time past the end belongs to the next clip, at that clip's rate.
        double leftover = (_position - count) / _clip->frameRate;
        _clip = next;
        _position = std::max(0.0, leftover) * next->frameRate;
    }
    int last = static_cast<int>(_clip->frames.size()) - 1;
    int frame = std::clamp(static_cast<int>(std::floor(_position + kEpsilon)), 0, last);
    if (frame != _frame || _clip != shownClip) {
        _frame = frame;
        _shown = false;
    }
}

void Animator::Show() {
    if (!_clip) return;
    // Looked up each time: the renderer may be added after the animator, or replaced.
    auto* renderer = object().GetComponent<SpriteRenderer>();
    if (!renderer) return;
    renderer->sprite = _clip->frames[static_cast<size_t>(_frame)];
    _shown = true;
}

}  // namespace engine
