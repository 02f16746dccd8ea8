// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/emitter_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "effects/particle_2d.h"
#include "engine/math/decimal.h"
#include "engine/math/quat.h"
#include "engine/platform/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/math/angle.h"

namespace Kite {

// Turns authored range strings into bursts of moving particles. Read parses a string into a Range,
// _Read keeps the result per field, and the _Random methods draw from it with the world's
// generator. Play first lets _Init fill the pool, then takes inactive copies from
// _GetAvailableObject, sets the values on the copy's Particle2D and activates it last; an active
// copy counts as busy until something deactivates it. At creation _ReportMalformedFields logs what
// is wrong with the strings, while drawing itself stays silent.
STARWRAP_COMPONENT(Emitter2D);

namespace {

// What a range string means once read. Strings are authored data, so a malformed one never
// stops a burst: it is read as the nearest sound meaning (below) or as a blank string, and
// `problem` says which, for the log.
struct Range {
    // Blank makes the caller use its fallback, Number uses `a` alone, and Pair draws between `a`
    // and `b`.
    enum class Kind { Blank, Number, Pair } kind = Kind::Blank;
    double a = 0, b = 0;
    std::string problem;
};

std::string_view Trim(std::string_view s) {
    constexpr std::string_view space = " \t\r\n\f\v";
    size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// A decimal number with "." as the point, nothing before or after it.
bool ReadNumber(std::string_view text, double& out) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return false;
    return engine::ReadDecimal(text, out);
}

// Splits at the first comma, then checks size, wholeness and order, in that sequence. With
// `whole`, "5.7,2" is cut to 5 and 2, then swapped to the pair 2 and 5; the problem kept is the
// first one found, here the cut.
Range Read(const std::string& text, bool whole) {
    Range r;
    std::string_view t = Trim(text);
    if (t.empty()) return r;
    size_t comma = t.find(',');
    if (comma == std::string_view::npos) {
        if (ReadNumber(t, r.a)) r.kind = Range::Kind::Number;
        else r.problem = "is neither a number nor two numbers separated by a comma";
    } else {
        // Text from a second comma on is left out: "1,2,3" gives the pair 1 and 2.
        std::string_view rest = t.substr(comma + 1);
        std::string_view first = Trim(t.substr(0, comma)), second = Trim(rest.substr(0, rest.find(',')));
        double a = 0, b = 0;
        bool hasA = ReadNumber(first, a), hasB = ReadNumber(second, b);
        if (hasA && hasB) {
            r = {Range::Kind::Pair, a, b, {}};
        } else if (hasA && second.empty()) {
            r = {Range::Kind::Number, a, 0, "has no number after its comma; the first number is used alone"};
        } else if (hasB && first.empty()) {
            r = {Range::Kind::Number, b, 0, "has no number before its comma; the second number is used alone"};
        } else {
            r.problem = "is neither a number nor two numbers separated by a comma";
        }
    }
    if (r.kind == Range::Kind::Blank) return r;
    // Keeps the later casts to int or float in range, since a value beyond the target type has no
    // defined result there.
    double limit = whole ? static_cast<double>(std::numeric_limits<int>::max()) : std::numeric_limits<float>::max();
    auto fits = [limit](double v) { return std::abs(v) <= limit; };
    if (!fits(r.a) || (r.kind == Range::Kind::Pair && !fits(r.b))) {
        r = {Range::Kind::Blank, 0, 0, "holds a number too large to use"};
        return r;
    }
    if (!whole) return r;
    if (r.a != std::trunc(r.a) || (r.kind == Range::Kind::Pair && r.b != std::trunc(r.b))) {
        r.a = std::trunc(r.a), r.b = std::trunc(r.b);
        if (r.problem.empty()) r.problem = "is not whole; its numbers are cut to whole numbers";
    }
    // A whole-number draw runs from the lower number up to, not including, the higher one.
    if (r.kind == Range::Kind::Pair && r.a > r.b) {
        std::swap(r.a, r.b);
        if (r.problem.empty()) r.problem = "is reversed; it is drawn from the lower number up to the higher one";
    }
    return r;
}

// A pair such as "3,5" becomes the number 3, so gravity never takes a random draw.
Range ReadGravity(const std::string& text) {
    Range r = Read(text, false);
    if (r.kind == Range::Kind::Pair) {
        r.kind = Range::Kind::Number;
        r.problem = "is a range, but gravity is one number; the first number is used";
    }
    return r;
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// std::to_string writes six decimals, so 3000 arrives as "3000.000000"; the zeros go first, then
// the point. The point is what stops the trimming from reaching the zeros of 3000 itself.
std::string Number(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

void Emitter2D::Visit(engine::Fields& f) {
    f("initialize", initialize)("autoGrow", autoGrow)("pooledObject", pooledObject)("id", id)("particles", particles)(
        "delay", delay)("ttl", ttl)("drawOrder", drawOrder)("angle", angle)("startScale", startScale)(
        "targetScale", targetScale)("fixedScale", fixedScale)("velocity", velocity)("accelaration", accelaration)(
        "gravity", gravity)("constant", constant)("startColor", startColor)("targetColor", targetColor)(
        "randomColorRange", randomColorRange)("shaderOverride", shaderOverride);
}

void Emitter2D::OnCreate() {
    _ReportMalformedFields();
    // Filled at load, so the first burst of a level (its first kill) makes no copies.
    _Init();
}

void Emitter2D::_ReportMalformedFields() const {
    struct Check {
        const char* name;
        const std::string& text;
        Range range;
        double fallback;
    };
    // The fallbacks repeat those passed to the draws in Play and serve only the message, so a
    // change to one belongs in both places.
    const Check checks[] = {
        {"particles", particles, Read(particles, true), 8},
        {"delay", delay, Read(delay, false), 0},
        {"ttl", ttl, Read(ttl, false), 3000},
        {"drawOrder", drawOrder, Read(drawOrder, true), 0},
        {"angle", angle, Read(angle, true), 0},
        {"startScale", startScale, Read(startScale, false), 0},
        {"targetScale", targetScale, Read(targetScale, false), 0},
        {"velocity", velocity, Read(velocity, false), 0},
        {"accelaration", accelaration, Read(accelaration, false), 1},
        {"gravity", gravity, ReadGravity(gravity), 0},
    };
    for (const Check& c : checks) {
        if (c.range.problem.empty()) continue;
        std::string message = "Emitter2D on " + object().Path() + ": " + c.name + " " + Quote(c.text) + " " +
                              c.range.problem;
        if (c.range.kind == Range::Kind::Blank) message += "; read as blank, giving " + Number(c.fallback);
        engine::Log::Warning(message);
    }
}

// Looks for the slot of this field and reading mode, or claims the first empty one, and parses
// again only when the text has changed. Slots are keyed by the string's address, so two fields
// with equal text have their own. Once all slots are claimed, further strings share _unkept, which
// holds just the latest of them, so a reference returned from it changes with the next such call.
const Emitter2D::KeptRange& Emitter2D::_Read(const std::string& field, bool whole) {
    KeptRange* kept = &_unkept;
    for (KeptRange& entry : _kept)
        if (!entry.field || (entry.field == &field && entry.whole == whole)) {
            kept = &entry;
            break;
        }
    if (kept->field == &field && kept->whole == whole && kept->text == field) return *kept;
    Range r = Read(field, whole);
    kept->field = &field, kept->whole = whole, kept->text = field;
    kept->kind = static_cast<int>(r.kind), kept->a = r.a, kept->b = r.b;
    return *kept;
}

// A pair "0,359" gives 0 to 358. A blank or a single number leaves the generator untouched, so
// turning a number into a range shifts the world's later draws.
int Emitter2D::_RandomInt(const std::string& text, int fallback) {
    const KeptRange& r = _Read(text, true);
    switch (static_cast<Range::Kind>(r.kind)) {
        case Range::Kind::Blank: return fallback;
        case Range::Kind::Number: return static_cast<int>(r.a);
        case Range::Kind::Pair: return world().random().WholeBetween(static_cast<int>(r.a), static_cast<int>(r.b));
    }
    return fallback;
}

float Emitter2D::_RandomFloat(const std::string& text, float fallback) {
    const KeptRange& r = _Read(text, false);
    switch (static_cast<Range::Kind>(r.kind)) {
        case Range::Kind::Blank: return fallback;
        case Range::Kind::Number: return static_cast<float>(r.a);
        case Range::Kind::Pair:
            return world().random().RealBetween(static_cast<float>(r.a), static_cast<float>(r.b));
    }
    return fallback;
}

engine::Vec2 Emitter2D::_Vec2Parse(const std::string& text) {
    float v = _RandomFloat(text, 0);
    return {v, v};
}

// Each channel is drawn by itself, so the result can be a mix that lies on no straight blend from
// start to target; alpha is passed in, not drawn.
engine::Color Emitter2D::_RandomColor(engine::Color start, engine::Color target, float alpha) {
    engine::Random& random = world().random();
    return {random.RealBetween(start.r, target.r), random.RealBetween(start.g, target.g),
            random.RealBetween(start.b, target.b), alpha};
}

float Emitter2D::_Gravity() const {
    Range r = ReadGravity(gravity);
    return r.kind == Range::Kind::Blank ? 0.0f : static_cast<float>(r.a);
}

void Emitter2D::Play(engine::World& world, const std::string& id, engine::Vec3 position, float size, int order) {
    // A burst may create objects, and with them emitters: the count is read anew.
    const Members<Emitter2D>& emitters = _emitters(world);
    for (size_t i = 0; i < emitters.size(); ++i)
        if (emitters[i]->id == id) emitters[i]->Play(position, size, order);
}

void Emitter2D::Explode(const engine::SceneObject& at, float size, int order) {
    engine::Vec3 scale = at.relativeScale();
    Play(at.world(), "", at.position(), size * std::max(scale.x, scale.y), order);
}

Emitter2D* Emitter2D::Find(engine::World& world, const std::string& id) {
    int index = FindIndex(world, id);
    return index < 0 ? nullptr : _emitters(world)[static_cast<size_t>(index)];
}

int Emitter2D::FindIndex(engine::World& world, const std::string& id) {
    return _emitters(world).IndexWhere([&id](const Emitter2D& emitter) { return emitter.id == id; });
}

// Fills when `initialize` differs from the count last filled for, so the call in Play returns at
// once when the pool stands, and a changed value, say 16 to 20, brings 20 new copies.
void Emitter2D::_Init() {
    // Without its template yet (an emitter put together in code) it fills at its first burst.
    if (initialize == _initialized || !pooledObject) return;
    // Copies of an earlier fill are left to finish their lives; they are simply no longer ours.
    _pool.clear();
    for (int i = 0; i < initialize; ++i)
        if (engine::SceneObject* copy = _CreateClone()) _pool.emplace_back(copy);
    _initialized = initialize;
}

engine::SceneObject* Emitter2D::_CreateClone() {
    if (!pooledObject) return nullptr;
    engine::SceneObject* copy = world().Copy(*pooledObject);
    // A template may carry its own particle (the exhaust puff does); a second one would
    // move the copy twice a frame.
    if (!copy->Get<Particle2D>()) copy->Add<Particle2D>();
    if (auto* renderer = copy->Get<engine::SpriteRenderer>()) renderer->SetEnabled(false);
    copy->SetActivated(false);
    return copy;
}

engine::SceneObject* Emitter2D::_GetAvailableObject() {
    // The copies before the start were busy at this burst's earlier searches and are still.
    for (size_t i = _searchFrom; i < _pool.size(); ++i)
        if (auto& entry = _pool[i]; entry && !entry->activeInScene()) {
            _searchFrom = i + 1;
            return entry.get();
        }
    // One past the end: with 16 entries this gives 17, and a copy appended below sits at index 16,
    // so the next search in this burst does not check it again.
    _searchFrom = _pool.size() + 1;
    if (!autoGrow || !pooledObject || _pool.size() >= static_cast<size_t>(kMostPooled)) return nullptr;
    engine::SceneObject* copy = _CreateClone();
    if (copy) _pool.emplace_back(copy);
    return copy;
}

// Sets a copy up before activating it, since a reused one still holds the values of its previous
// life. The draws share the world's generator, so moving one changes those after it.
void Emitter2D::Play(engine::Vec3 position, float size, int order) {
    _Init();
    _searchFrom = 0;
    // The count is drawn anew at each check, and the burst ends at the first draw not above
    // `count`. With "3,6" three particles are certain and five the most, given enough free copies.
    for (int count = 0; count < _RandomInt(particles, 8); ++count) {
        engine::SceneObject* copy = _GetAvailableObject();
        if (!copy) return;
        auto* renderer = copy->Get<engine::SpriteRenderer>();
        auto* particle = copy->Get<Particle2D>();
        if (!renderer || !particle) {
            // A particle without a sprite never ends its life, so it would hold its copy for good.
            if (!_reportedNoRenderer)
                engine::Log::Warning("Emitter2D on " + object().Path() + ": pooledObject " + copy->name() +
                                     " has no SpriteRenderer; the emitter plays nothing");
            _reportedNoRenderer = true;
            return;
        }
        renderer->SetEnabled(false);
        copy->SetPosition(position);
        renderer->drawOrder = order + _RandomInt(drawOrder, 0);
        particle->delay = _RandomFloat(delay, 0);

        engine::Vec2 from = _Vec2Parse(startScale) * size;
        engine::Vec2 to = _Vec2Parse(targetScale) * size;
        // An axis with a nonzero fixed scale has the same start and target: 2 at size 1.5 gives 3
        // for both. Zero leaves the drawn scales in place.
        if (fixedScale.x != 0) from.x = to.x = fixedScale.x * size;
        if (fixedScale.y != 0) from.y = to.y = fixedScale.y * size;
        particle->startScale = {from.x, from.y, 0};
        particle->targetScale = {to.x, to.y, 0};

        particle->accelaration = _RandomFloat(accelaration, 1);
        particle->gravity = _Gravity();
        particle->constant = {constant.x, constant.y, 0};
        if (randomColorRange) {
            // Both ends are drawn from the same colour range, but each keeps its own authored
            // alpha, so the fade stays as set.
            particle->startColor = _RandomColor(startColor, targetColor, startColor.a);
            particle->targetColor = _RandomColor(startColor, targetColor, targetColor.a);
        } else {
            particle->startColor = startColor;
            particle->targetColor = targetColor;
        }
        const engine::SpriteRenderer* original = pooledObject ? pooledObject->Get<engine::SpriteRenderer>() : nullptr;
        // The override wins, then the template's material; setting it each time replaces what an
        // earlier burst left on the copy. With neither source the copy keeps its own.
        renderer->material = shaderOverride ? shaderOverride : (original ? original->material : renderer->material);
        particle->ttl = _RandomFloat(ttl, 3000);
        // The pool finds its copies again by their being inactive; a destroyed one would be lost
        // to it.
        particle->doNotDestroyButDeactivate = true;

        // One draw gives both the heading and the turn of the sprite: 90 with velocity 2 at size 1
        // moves straight up at 2 and turns the copy by 90 degrees.
        int a = _RandomInt(angle, 0);
        float v = _RandomFloat(velocity, 0) * size;
        float radians = static_cast<float>(a) * engine::kRadiansPerDegree;
        particle->speed = {std::cos(radians) * v, std::sin(radians) * v, 0};
        copy->SetRelativeRotation(engine::Quat::AboutZ(static_cast<float>(a)));
        copy->SetActivated(true);
    }
}

}  // namespace Kite
