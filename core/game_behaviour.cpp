// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/game_behaviour.h"
#include "core/impact_flashes.h"

#include <cmath>

#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/math/angle.h"

namespace Kite {

// Gives game objects their shared collision, damage, targeting and angle logic. A subclass calls
// UpdateCollisions with a list of opponents; each overlap reaches its OnCollision, and
// UpdateScoreSystem settles damage, points and kills between the two sides. Survivors flash with a
// ghost material, which a collision pass in a later frame takes off again. CollisionData holds the
// numbers that both sides read and change.
void GameBehaviour::CollisionData::Visit(engine::Fields& f) {
    f("structuralIntegrity", structuralIntegrity)("points", points)("score", score)("invincible", invincible)(
        "mass", mass)("scale", scale)("ghostMaterial", ghostMaterial);
}

void GameBehaviour::Visit(engine::Fields& f) { f("collisionData", collisionData); }

void GameBehaviour::OnCollision(GameBehaviour*, const std::string&) {}
void GameBehaviour::OnKilled(GameBehaviour*) {}
void GameBehaviour::OnMessage(const std::string&) {}

// Looked up on first use and kept; while nothing is found, each call looks again. Callers must
// expect null.
engine::Renderer* GameBehaviour::GetRenderer() {
    if (!_renderer) _renderer = object().Get<engine::Renderer>();
    return _renderer.get();
}

engine::SpriteRenderer* GameBehaviour::GetSpriteRenderer() {
    if (!_spriteRenderer) _spriteRenderer = object().Get<engine::SpriteRenderer>();
    return _spriteRenderer.get();
}

// Requires the object to be seen as well as active, so nothing collides or is targeted off screen.
bool GameBehaviour::IsCollidable() {
    engine::Renderer* renderer = GetRenderer();
    return object().activeInScene() && renderer && renderer->seen();
}

void GameBehaviour::_RestoreDefaultMaterial() {
    if (!_hasDefaultMaterial) return;
    if (engine::Renderer* renderer = GetRenderer()) renderer->material = _defaultMaterial;
}

// A flash set in frame 100 survives every further pass of frame 100 and ends at the first pass in
// frame 101.
void GameBehaviour::_EndFlashAfter(int64_t frame) {
    if (frame > _ghostFrame) _RestoreDefaultMaterial();
}

void GameBehaviour::UpdateCollisions(const std::vector<GameBehaviour*>& opponentList, const std::string& collisionId) {
    if (!IsCollidable()) return;
    int64_t frame = world().clock().frame;
    _EndFlashAfter(frame);
    // The list may change under the walk (a kill deactivates, a copy adds): count read anew.
    // A tester killed by one member meets no more of them: it would die again at each. A
    // member worn to nothing earlier this frame is gone too, or a second hit would pay again.
    // The tester's place and box are read once, and again only after a collision, which may
    // move it or take its renderer.
    engine::Renderer* own = GetRenderer();
    // own cannot be null here, because IsCollidable has just required a renderer.
    engine::Vec3 at = object().position(), size = own->bounds().size;
    for (size_t i = 0; i < opponentList.size() && object().activeInScene() && !object().leaving(); ++i) {
        GameBehaviour* member = opponentList[i];
        if (member == this || member->_KilledThisFrame() || !member->IsCollidable()) continue;
        member->_EndFlashAfter(frame);
        // A collision may have cost the tester its renderer. The walk still goes on, so that the
        // remaining members get their flashes ended.
        if (!own) continue;
        engine::Vec3 theirs = member->object().position(), theirSize = member->GetRenderer()->bounds().size;
        if (!_BoxCollider(at.x, at.y, size.x, size.y, theirs.x, theirs.y, theirSize.x, theirSize.y, true,
                          collisionData.scale, member->collisionData.scale))
            continue;
        OnCollision(member, collisionId);
        if ((own = GetRenderer())) at = object().position(), size = own->bounds().size;
    }
}

bool GameBehaviour::_KilledThisFrame() const {
    return object().leaving() && collisionData.structuralIntegrity <= 0;
}

// Each side loses the integrity the other had before the hit. With 30 against 10, this object
// drops to 20 and flashes, while the opponent falls to -20, is set to 0 and is killed. Equal
// values kill both. When this object dies, its points go straight to the opponent; when the
// opponent dies, its points go to scoreCollector, or to nobody if that is null.
void GameBehaviour::UpdateScoreSystem(GameBehaviour* opponent, GameBehaviour* scoreCollector) {
    if (!opponent) return;
    // Both values are copied first; otherwise the second subtraction would use an already reduced
    // number.
    int s = collisionData.structuralIntegrity;
    int o = opponent->collisionData.structuralIntegrity;
    // Being invincible spares a side its own loss but does not reduce the damage it deals.
    if (object().activeInScene() && !collisionData.invincible) collisionData.structuralIntegrity -= o;
    if (opponent->object().activeInScene() && !opponent->collisionData.invincible)
        opponent->collisionData.structuralIntegrity -= s;
    if (collisionData.structuralIntegrity <= 0) {
        collisionData.structuralIntegrity = 0;
        opponent->collisionData.score += collisionData.points;
        OnKilled(opponent);
    } else {
        _SetImpactMaterial();
    }
    if (opponent->collisionData.structuralIntegrity > 0) {
        opponent->_SetImpactMaterial();
        return;
    }
    opponent->collisionData.structuralIntegrity = 0;
    if (scoreCollector) scoreCollector->collisionData.score += opponent->collisionData.points;
    opponent->OnKilled(this);
}

void GameBehaviour::_SetImpactMaterial() {
    int64_t frame = world().clock().frame;
    // Several hits in one frame count as one flash.
    if (_ghostFrame == frame) return;
    _ghostFrame = frame;
    engine::Renderer* renderer = GetRenderer();
    if (!renderer) return;
    // Saved once, before the first swap. Saving at each hit could store the ghost material as the
    // default when a hit lands during a flash.
    if (!_hasDefaultMaterial) {
        _defaultMaterial = renderer->material;
        _hasDefaultMaterial = true;
    }
    if (!collisionData.ghostMaterial) return;
    renderer->material = collisionData.ghostMaterial;
    ImpactFlashes::Of(world()).Started(this);
}

// Ends flashes regardless of the frame they began in, but passes over members that are not
// collidable at the moment.
void GameBehaviour::ResetMaterials(const std::vector<GameBehaviour*>& opponentList) {
    for (size_t i = 0; i < opponentList.size(); ++i) {
        GameBehaviour* member = opponentList[i];
        if (member->IsCollidable()) member->_RestoreDefaultMaterial();
    }
}

// Starts from target and replaces it only with something better, so a current target is kept on a
// tie, and is not itself checked for being detectable. If this object is not collidable the result
// is null, even with a target given.
GameBehaviour* GameBehaviour::GetClosest(const std::vector<GameBehaviour*>& list, GameBehaviour* target,
                                         bool toughestFirst) {
    if (!IsCollidable()) return nullptr;
    if (list.empty()) return target;
    engine::Vec3 here = object().position();
    GameBehaviour* choice = target;
    for (GameBehaviour* member : list) {
        if (!member->Detectable() || !member->IsCollidable()) continue;
        if (!choice) {
            choice = member;
            continue;
        }
        if (member == choice) continue;
        bool nearer = engine::Vec3::Distance(here, member->object().position()) <
                      engine::Vec3::Distance(here, choice->object().position());
        bool tougher = member->collisionData.structuralIntegrity > choice->collisionData.structuralIntegrity;
        // With toughestFirst a member must be both nearer and tougher. Against a choice at
        // distance 5 with integrity 10, a member at distance 3 with integrity 4 wins without the
        // flag and loses with it.
        if (nearer && (!toughestFirst || tougher)) choice = member;
    }
    return choice;
}

void GameBehaviour::AddChild(engine::SceneObject* child, engine::Vec3 position) {
    if (!child) return;
    child->MoveUnder(&object());
    child->SetRelativePosition(position);
}

// The angle is in degrees and relative to this object's own: at 90, an angle of -90 and a distance
// of 2 put the other object 2 units along +x.
void GameBehaviour::SetAroundZ(engine::SceneObject* other, float distance, float angle) {
    if (!other) return;
    float a = (object().angle() + angle) * engine::kRadiansPerDegree;
    other->SetPosition(object().position() + engine::Vec3{distance * std::cos(a), distance * std::sin(a), 0});
}

bool GameBehaviour::_BoxCollider(GameBehaviour* obj1, GameBehaviour* obj2, bool centerRect, float scale1,
                                 float scale2) {
    engine::Renderer* r1 = obj1 ? obj1->GetRenderer() : nullptr;
    engine::Renderer* r2 = obj2 ? obj2->GetRenderer() : nullptr;
    if (!r1 || !r2) return false;
    engine::Vec3 p1 = obj1->object().position(), p2 = obj2->object().position();
    engine::Vec3 s1 = r1->bounds().size, s2 = r2->bounds().size;
    return _BoxCollider(p1.x, p1.y, s1.x, s1.y, p2.x, p2.y, s2.x, s2.y, centerRect, scale1, scale2);
}

// With centerRect the points are box centres, otherwise the corners with the lowest x and y.
// Scaling comes before the shift to the corner, so a centred box shrinks around its middle. Boxes
// that merely touch do not collide: widths of 2 at x = 0 and x = 2 share the edge at 1 and give
// false.
bool GameBehaviour::_BoxCollider(float x1, float y1, float width1, float height1, float x2, float y2, float width2,
                                 float height2, bool centerRect, float scale1, float scale2) {
    width1 *= scale1, height1 *= scale1, width2 *= scale2, height2 *= scale2;
    if (centerRect) {
        x1 -= width1 / 2, y1 -= height1 / 2;
        x2 -= width2 / 2, y2 -= height2 / 2;
    }
    return x1 < x2 + width2 && y2 < y1 + height1 && x2 < x1 + width1 && y1 < y2 + height2;
}

// Counts delay down in the caller's variable and turns the renderer on once it has run out. The
// frame that crosses zero still returns false: 0.03 with frames of 0.02 goes to 0.01, then -0.01,
// and the third call returns true. Time does not run while paused or without a renderer.
bool GameBehaviour::_DelayOver(float& delay) {
    engine::Renderer* renderer = GetRenderer();
    if (!renderer || paused(world())) return false;
    if (delay > 0) {
        delay -= world().clock().frameSeconds;
        return false;
    }
    if (!renderer->enabled()) renderer->SetEnabled(true);
    return true;
}

// The direction from the second point to the first, in radians; swapping the points turns it half
// round.
float GameBehaviour::GetAngle(float x1, float y1, float x2, float y2) { return std::atan2(y1 - y2, x1 - x2); }

float GameBehaviour::GetAngle(const engine::SceneObject* object1, const engine::SceneObject* object2) {
    if (!object1 || !object2) return 0;
    engine::Vec3 a = object1->position(), b = object2->position();
    return GetAngle(a.x, a.y, b.x, b.y);
}

// Passes the destination first to get the direction from `from` to `to`, then moves negatives into
// 0 to 360: straight down is -90, returned as 270.
float GameBehaviour::Bearing(engine::Vec3 from, engine::Vec3 to) {
    float a = GetAngleInDegrees(to.x, to.y, from.x, from.y);
    return a < 0 ? a + 360 : a;
}

float GameBehaviour::GetAngleInDegrees(float x1, float y1, float x2, float y2) {
    return GetAngle(x1, y1, x2, y2) * engine::kDegreesPerRadian;
}

float GameBehaviour::GetAngleInDegrees(const engine::SceneObject* object1, const engine::SceneObject* object2) {
    return GetAngle(object1, object2) * engine::kDegreesPerRadian;
}

// Tests a circle against a segment lengthened by the radius at both ends, so a circle just past an
// end still counts. For (0,0) to (10,0) and radius 2 the ends become -2 and 12: a centre at (11,1)
// hits, one at (13,0) does not. A segment of no length never hits.
bool GameBehaviour::CircleLine(float cx, float cy, float radius, float x1, float y1, float x2, float y2) {
    float dx = x2 - x1, dy = y2 - y1;
    float d = std::sqrt(dx * dx + dy * dy);
    if (d <= 0) return false;
    float ux = dx / d, uy = dy / d;
    float ax = x1 - ux * radius, ay = y1 - uy * radius;
    float bx = x2 + ux * radius, by = y2 + uy * radius;
    auto cosine = [&](float px, float py) {
        float vx = cx - px, vy = cy - py;
        float length = std::sqrt(vx * vx + vy * vy);
        return length > 0 ? (ux * vx + uy * vy) / length : 0.0f;
    };
    float f = cosine(ax, ay), e = cosine(bx, by);
    // Opposite signs mean the centre projects between the lengthened ends; a zero, as when it sits
    // exactly on an end, counts as between.
    bool between = (f >= 0 && e <= 0) || (f <= 0 && e >= 0);
    // The perpendicular distance to the endless line, which is why the check above is needed too.
    float distance = std::abs(((y1 - cy) * (x2 - x1) - (x1 - cx) * (y2 - y1)) / d);
    return between && distance <= radius;
}

}  // namespace Kite
