#include "engine/ui/interface_focus.h"

#include <algorithm>
#include <cmath>

#include "engine/math/color.h"
#include "engine/platform/input.h"
#include "engine/render/painter.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_rect.h"
#include "engine/ui/interface_system.h"

namespace engine {
namespace {
// The ring, in reference pixels: its gap round the control, its gold line and the dark
// edge outside it that keeps it clear on light art.
constexpr float kGap = 6, kLine = 5, kEdge = 2;
// Quads per quarter of a round corner.
constexpr int kCornerSteps = 10;
// The menus' highlight gold, breathing towards a paler gold. Opaque, so that the quads of
// the ring can overlap and leave no seams between them.
constexpr Color kRingColor{1, 0.85f, 0.3f, 1}, kRingBright{1, 0.96f, 0.72f, 1}, kEdgeColor{0.05f, 0.08f, 0.2f, 1};
constexpr float kBreathSeconds = 1.4f;
constexpr float kTau = 6.2831853f;
// How far each quad reaches over its neighbours, in screen pixels.
constexpr float kOverlap = 0.75f;

// A control's box on the screen: its rectangle's upright bounds, or a box of `size`
// reference pixels about its centre; `scale` is screen pixels per reference pixel.
struct Box {
    Vec2 min, max;
    float scale;
};

Box BoxOf(const Focusable& control) {
    InterfaceRect& rect = InterfaceRect::Of(control.object());
    Box box{{1e9f, 1e9f}, {-1e9f, -1e9f}, 1};
    for (Vec2 p : rect.ScreenCorners()) {
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
    }
    if (rect.width() > 0) box.scale = (box.max.x - box.min.x) / rect.width();
    if (control.ringSize.x > 0 && control.ringSize.y > 0) {
        const Vec2 centre = (box.min + box.max) * 0.5f, half = control.ringSize * (0.5f * box.scale);
        box.min = centre - half;
        box.max = centre + half;
    }
    return box;
}

Vec2 CentreOf(const Focusable& control) {
    const Box box = BoxOf(control);
    return (box.min + box.max) * 0.5f;
}

// A band round a rounded box: `inset` from the box's edge outwards to `outset`.
void Band(Painter& painter, const Box& box, float radius, float inset, float outset, Color color) {
    const Vec2 corners[4] = {{box.max.x - radius, box.max.y - radius}, {box.min.x + radius, box.max.y - radius},
                             {box.min.x + radius, box.min.y + radius}, {box.max.x - radius, box.min.y + radius}};
    auto at = [&](int step, float distance) {
        const int corner = step / (kCornerSteps + 1) % 4;
        const float angle = kTau * 0.25f * (static_cast<float>(corner) +
                                            static_cast<float>(step % (kCornerSteps + 1)) / kCornerSteps);
        return corners[corner] + Vec2{std::cos(angle), std::sin(angle)} * (radius + distance);
    };
    const int steps = 4 * (kCornerSteps + 1);
    for (int i = 0; i < steps; ++i) {
        const Vec2 a = at(i, inset), b = at(i, outset), c = at(i + 1, outset), d = at(i + 1, inset);
        const Vec2 along = (c + d - a - b) * 0.5f;
        const float length = std::sqrt(along.x * along.x + along.y * along.y);
        if (length < 1e-3f) continue;
        const Vec2 e = along * (kOverlap / length);
        painter.FillQuad({a - e, b - e, c + e, d + e}, color);
    }
}
}  // namespace

SceneObject* InterfaceFocus::focused() const { return shown_ && focus_ ? &focus_->object() : nullptr; }

void InterfaceFocus::Take(Input& input, bool pointerPressed) {
    if (pointerPressed) shown_ = false;
    const bool right = input.Pressed(Key::Right), left = input.Pressed(Key::Left);
    const bool up = input.Pressed(Key::Up), down = input.Pressed(Key::Down), tab = input.Pressed(Key::Tab);
    const Key press = input.Pressed(Key::Enter) ? Key::Enter : Key::Space;
    const bool pressing = input.Pressed(press);
    const bool shoulderLeft = input.Pressed(Key::ShoulderLeft), shoulderRight = input.Pressed(Key::ShoulderRight);
    if (!(right || left || up || down || tab || pressing || shoulderLeft || shoulderRight)) return;
    Focusable* control = Settle();
    if (!control) return;
    if (shoulderLeft || shoulderRight)
        if (Focusable* turner = Turner(shoulderRight)) (shoulderRight ? turner->onRight : turner->onLeft).Raise();
    if (pressing) {
        input.Consume(press);
        shown_ = true;
        Press(*control);
        return;
    }
    if (!(right || left || up || down || tab)) return;
    // The first key after the pointer shows where the focus is before it moves it.
    const bool wasShown = shown_;
    shown_ = true;
    for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Tab}) input.Consume(key);
    if (!wasShown) return;
    if (tab) Next();
    else if (left) Step(Move::Left);
    else if (right) Step(Move::Right);
    else if (up) Step(Move::Up);
    else Step(Move::Down);
}

Focusable* InterfaceFocus::Settle() {
    if (focus_ && system_.Reachable(*focus_)) return focus_.get();
    focus_ = nullptr;
    Focusable* any = nullptr;
    for (Focusable* control : system_.focusables())
        if (system_.Reachable(*control)) {
            if (control->first) return (focus_ = control).get();
            if (!any) any = control;
        }
    focus_ = any;
    return any;
}

Focusable* InterfaceFocus::Turner(bool right) {
    for (Focusable* control : system_.focusables())
        if ((right ? control->onRight : control->onLeft).bound() && system_.Reachable(*control)) return control;
    return nullptr;
}

void InterfaceFocus::Press(Focusable& control) {
    if (control.onPress.bound()) control.onPress.Raise();
    else system_.Tap(control.object());
}

void InterfaceFocus::Step(Move move) {
    Focusable& from = *focus_;
    if (move == Move::Left && from.onLeft.bound()) return from.onLeft.Raise();
    if (move == Move::Right && from.onRight.bound()) return from.onRight.Raise();
    static constexpr Vec2 kWay[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    if (Focusable* to = Nearest(from, kWay[static_cast<int>(move)])) focus_ = to;
}

Focusable* InterfaceFocus::Nearest(const Focusable& from, Vec2 direction) {
    const Vec2 start = CentreOf(from);
    Focusable* best = nullptr;
    float bestScore = 0;
    for (Focusable* control : system_.focusables()) {
        if (control == &from || !system_.Reachable(*control)) continue;
        const Vec2 d = CentreOf(*control) - start;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along < 1) continue;
        // Straight ahead beats nearer but off to the side.
        const float score = along + 2 * std::abs(d.x * direction.y - d.y * direction.x);
        if (!best || score < bestScore) best = control, bestScore = score;
    }
    return best;
}

void InterfaceFocus::Next() {
    const std::vector<Focusable*>& all = system_.focusables();
    const auto at = std::find(all.begin(), all.end(), focus_.get());
    for (size_t i = 1; i <= all.size(); ++i) {
        Focusable* control = all[(static_cast<size_t>(at - all.begin()) + i) % all.size()];
        if (system_.Reachable(*control)) {
            focus_ = control;
            return;
        }
    }
}

void InterfaceFocus::Draw(Painter& painter, double seconds) {
    if (!shown_ || !focus_ || !system_.Reachable(*focus_)) return;
    const Box box = BoxOf(*focus_);
    const float s = box.scale;
    const float half = 0.5f * std::min(box.max.x - box.min.x, box.max.y - box.min.y);
    const float radius = focus_->corner < 0 ? half : std::min(focus_->corner * s, half);
    const float breath = 0.5f + 0.5f * std::cos(kTau * static_cast<float>(seconds) / kBreathSeconds);
    const Color ring{kRingColor.r + (kRingBright.r - kRingColor.r) * breath,
                     kRingColor.g + (kRingBright.g - kRingColor.g) * breath,
                     kRingColor.b + (kRingBright.b - kRingColor.b) * breath, 1};
    Band(painter, box, radius, (kGap - kEdge) * s, (kGap + kLine + kEdge) * s, kEdgeColor);
    Band(painter, box, radius, kGap * s, (kGap + kLine) * s, ring);
}

}  // namespace engine
