// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "core/world_record.h"
#include "engine/math/vec3.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
}

namespace Kite {

// Base of every gameplay object: its collision record, the box collision pass, the damage
// and scoring exchange, the one-frame impact flash, target selection and small geometry.
class GameBehaviour : public engine::Component {
public:
    struct CollisionData {
        int structuralIntegrity = 1;
        int points = 1;
        int score = 0;
        bool invincible = false;
        float mass = 1;
        float scale = 1;
        const engine::Material* ghostMaterial = nullptr;
        void Visit(engine::Fields& f);
    };

    CollisionData collisionData;
    // Freezes gameplay: every gameplay object returns at once from its per-frame work.
    static bool& paused(engine::World& world) { return WorldRecord<bool, "GameBehaviour.paused">::In(world); }

    void Visit(engine::Fields& f) override;

    virtual bool Detectable() const { return true; }
    virtual void OnCollision(GameBehaviour* opponent, const std::string& collisionId);
    virtual void OnKilled(GameBehaviour* opponent);
    virtual void OnMessage(const std::string& message);
    virtual void UpdateCollisions(const std::vector<GameBehaviour*>& opponentList, const std::string& collisionId);
    virtual void UpdateScoreSystem(GameBehaviour* opponent, GameBehaviour* scoreCollector);

    engine::Renderer* GetRenderer();
    engine::SpriteRenderer* GetSpriteRenderer();
    GameBehaviour* GetClosest(const std::vector<GameBehaviour*>& list, GameBehaviour* target, bool toughestFirst);
    void ResetMaterials(const std::vector<GameBehaviour*>& opponentList);
    void AddChild(engine::SceneObject* child, engine::Vec3 position);
    void SetAroundZ(engine::SceneObject* other, float distance, float angle);
    bool _BoxCollider(GameBehaviour* obj1, GameBehaviour* obj2, bool centerRect, float scale1, float scale2);
    void _SetImpactMaterial();
    // Destroyed this frame after being worn to nothing: collision passes skip it.
    bool _KilledThisFrame() const;

    static float GetAngle(float x1, float y1, float x2, float y2);
    static float GetAngle(const engine::SceneObject* object1, const engine::SceneObject* object2);
    static float GetAngleInDegrees(float x1, float y1, float x2, float y2);
    static float GetAngleInDegrees(const engine::SceneObject* object1, const engine::SceneObject* object2);
    // Degrees from 0 to 360 of the direction from one point to another.
    static float Bearing(engine::Vec3 from, engine::Vec3 to);
    static bool CircleLine(float cx, float cy, float radius, float x1, float y1, float x2, float y2);
    static bool _BoxCollider(float x1, float y1, float width1, float height1, float x2, float y2, float width2,
                             float height2, bool centerRect, float scale1, float scale2);

    // Active in the scene, with a renderer a camera sees.
    bool IsCollidable();

protected:
    // For objects that come in after a start delay, frozen meanwhile, perhaps with their
    // renderer off: counts the delay down and answers true once it is over, the renderer then
    // on. False while paused or without a renderer.
    bool _DelayOver(float& delay);

private:
    friend class ImpactFlashes;
    // Puts the remembered material back when the flash of an earlier frame is over.
    void _EndFlashAfter(int64_t frame);
    void _RestoreDefaultMaterial();

    const engine::Material* _defaultMaterial = nullptr;
    bool _hasDefaultMaterial = false;
    int64_t _ghostFrame = 0;
    engine::Ref<engine::Renderer> _renderer;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
};

}  // namespace Kite
