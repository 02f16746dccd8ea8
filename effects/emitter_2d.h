// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "core/instance_list.h"
#include "core/object_pooler.h"

namespace Kite {

// Releases bursts of pooled particle copies of one template. Every value of a particle is
// drawn from a short authored range string: "8" is the number 8, "0,359" a random draw
// between the two (whole numbers exclude the upper end, real numbers include it). Emitters
// register under `id`; gameplay plays them by id, and all emitters sharing an id burst together.
class Emitter2D : public engine::Component {
public:
    PoolSize initialize = 16;
    bool autoGrow = false;
    engine::Ref<engine::SceneObject> pooledObject;
    std::string id;
    std::string particles = "8";
    std::string delay;  // frames
    std::string ttl = "3000";
    std::string drawOrder;
    std::string angle = "0,359";
    std::string startScale = "1";
    std::string targetScale = "1";
    engine::Vec2 fixedScale;
    std::string velocity = "1";
    std::string accelaration = "0";
    std::string gravity = "0";  // one number, not a range
    engine::Vec2 constant;
    engine::Color startColor{1, 1, 1, 1};
    engine::Color targetColor{0, 0, 0, 0};
    bool randomColorRange = false;
    const engine::Material* shaderOverride = nullptr;

    // Every created emitter, in order of creation.
    static constexpr InstanceList<Emitter2D, "Emitter2D._emitters"> _emitters{};

    static void Describe(engine::ComponentType& type) { ListWhileAlive<Emitter2D, _emitters>(type); }
    void Visit(engine::Fields& f) override;
    void OnCreate() override;

    // One burst from every emitter registered under exactly this id.
    static void Play(engine::World& world, const std::string& id, engine::Vec3 position, float size, int order);
    // One burst from this emitter: `size` scales the particles' scales and speeds, `order` is
    // their base sorting order.
    void Play(engine::Vec3 position, float size, int order);
    // The default explosion (the empty id) at an object, `size` times its larger scale.
    static void Explode(const engine::SceneObject& at, float size, int order);
    static Emitter2D* Find(engine::World& world, const std::string& id);
    static int FindIndex(engine::World& world, const std::string& id);

    // Range-string draws with the world's generator; blank text gives the fallback.
    int _RandomInt(const std::string& text, int fallback);
    float _RandomFloat(const std::string& text, float fallback);
    // A square pair: one draw for both axes.
    engine::Vec2 _Vec2Parse(const std::string& text);
    engine::Color _RandomColor(engine::Color start, engine::Color target, float alpha);

private:
    void _Init();
    engine::SceneObject* _GetAvailableObject();
    engine::SceneObject* _CreateClone();
    float _Gravity() const;
    // Names every authored string that is not well formed and what will be used instead.
    void _ReportMalformedFields() const;

    // A range string's meaning, kept with the text it was read from: a burst reads the same
    // few fields for every particle.
    struct KeptRange {
        const std::string* field = nullptr;
        bool whole = false;
        std::string text;
        int kind = 0;
        double a = 0, b = 0;
    };
    const KeptRange& _Read(const std::string& field, bool whole);

    std::vector<engine::Ref<engine::SceneObject>> _pool;
    // Where the search for a free copy starts: within a burst, past the last one handed out.
    size_t _searchFrom = 0;
    std::array<KeptRange, 12> _kept;
    KeptRange _unkept;
    int _initialized = 0;
    bool _reportedNoRenderer = false;
};

}  // namespace Kite
