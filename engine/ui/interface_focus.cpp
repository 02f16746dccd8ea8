#include "engine/ui/interface_focus.h"

#include <algorithm>
#include <cmath>

#include "engine/math/color.h"
#include "engine/platform/input.h"
#include "engine/render/painter.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/focus_handler.h"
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

// A control's box on the screen: its rectangle's upright bounds, or a box of `ringSize`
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
    const Vec2 way = kWay[static_cast<int>(move)];
    for (auto& owned : from.object().components())
        if (auto* handler = dynamic_cast<FocusHandler*>(owned.get()); handler && owned->running() && handler->TakeArrow(way))
            return;
    if (Focusable* to = Nearest(from, way)) focus_ = to;
}

Focusable* InterfaceFocus::Nearest(Focusable& from, Vec2 direction) {
    const Box a = BoxOf(from);
    const Vec2 start = (a.min + a.max) * 0.5f, across{direction.y, direction.x};
    auto dot = [](Vec2 p, Vec2 q) { return p.x * q.x + p.y * q.y; };
    // Within a page (a clip area) the arrows walk the page first, wherever its window is.
    Vec2 pageMin, pageMax, clipMin, clipMax;
    system_.Reachable(from, pageMin, pageMax);
    const bool inPage = !(pageMin == InterfaceSystem::kEverything.min && pageMax == InterfaceSystem::kEverything.max);
    Focusable* best = nullptr;
    float bestScore = 0;
    bool bestInPage = false;
    for (Focusable* control : system_.focusables()) {
        if (control == &from || !system_.Reachable(*control, clipMin, clipMax)) continue;
        const bool samePage = inPage && clipMin == pageMin && clipMax == pageMax;
        if (bestInPage && !samePage) continue;
        const Box b = BoxOf(*control);
        const Vec2 centre = (b.min + b.max) * 0.5f;
        if (dot(centre - start, direction) < 1) continue;
        // Measured between the boxes' facing edges: a wide page right below a row of tabs is
        // nearer than a button further down in line with one of them.
        auto span = [&](const Box& box, Vec2 axis) {
            const float p = dot(box.min, axis), q = dot(box.max, axis);
            return std::pair{std::min(p, q), std::max(p, q)};
        };
        const auto [aLow, aHigh] = span(a, direction);
        const auto [bLow, bHigh] = span(b, direction);
        const float ahead = std::max(0.0f, std::max(bLow - aHigh, aLow - bHigh));
        const auto [aSideLow, aSideHigh] = span(a, across);
        const auto [bSideLow, bSideHigh] = span(b, across);
        const float aside = std::max(0.0f, std::max(bSideLow - aSideHigh, aSideLow - bSideHigh));
        // Straight ahead beats nearer but off to the side; among equals, the better centred.
        const float score = ahead + 2 * aside + 0.1f * std::abs(dot(centre - start, across));
        if (!best || score < bestScore || (samePage && !bestInPage)) best = control, bestScore = score, bestInPage = samePage;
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
    Vec2 clipMin, clipMax;
    if (!shown_ || !focus_ || !system_.Reachable(*focus_, clipMin, clipMax)) return;
    const Box box = BoxOf(*focus_);
    // A control on a page is ringed only where the page shows it.
    const Painter::Quad clip{clipMin, Vec2{clipMax.x, clipMin.y}, clipMax, Vec2{clipMin.x, clipMax.y}};
    const bool everywhere = clipMin == InterfaceSystem::kEverything.min && clipMax == InterfaceSystem::kEverything.max;
    painter.SetClip(everywhere ? nullptr : &clip);
    const float s = box.scale;
    const float half = 0.5f * std::min(box.max.x - box.min.x, box.max.y - box.min.y);
    const float radius = focus_->corner < 0 ? half : std::min(focus_->corner * s, half);
    const float breath = 0.5f + 0.5f * std::cos(kTau * static_cast<float>(seconds) / kBreathSeconds);
    const Color ring{kRingColor.r + (kRingBright.r - kRingColor.r) * breath,
                     kRingColor.g + (kRingBright.g - kRingColor.g) * breath,
                     kRingColor.b + (kRingBright.b - kRingColor.b) * breath, 1};
    Band(painter, box, radius, (kGap - kEdge) * s, (kGap + kLine + kEdge) * s, kEdgeColor);
    Band(painter, box, radius, kGap * s, (kGap + kLine) * s, ring);
    painter.SetClip(nullptr);
}

}  // namespace engine
