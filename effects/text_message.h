// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/render/renderer.h"
#include "engine/render/world_text.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "core/instance_list.h"

namespace engine {
class SceneObject;
}

namespace Kite {

// A world-space text that drifts and fades out: points for a kill, a pickup's name. Its life
// and fade count frames; its drift uses the frame time.
class TextMessage : public engine::Component {
public:
    // Every live message, pooled ones included.
    static constexpr Kite::InstanceList<TextMessage, "TextMessage.messages"> messages{};

    int ttl = 180;
    // Frames of its life the message keeps its start colour before the fade begins.
    int hold = 0;
    engine::Color startColor{0, 1, 0, 1};
    engine::Color targetColor{0, 1, 0, 0};
    // Negated: the default -0.25 rises by a quarter unit per second.
    float speed = -0.25f;
    // Pooled messages go back to their pool instead of being destroyed.
    bool doNotDestroyButDeactivate = false;
    int drawOrder = 0;

    static void Describe(engine::ComponentType& type) { Kite::ListWhileAlive<TextMessage, messages>(type); }
    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnActivate() override;
    void OnFrame() override;

    // Shows a text at a place through a free copy of the pool (points and short texts come
    // from "Score Message"), in the order that restarts the message: text, activation,
    // position. A message that would overprint one still showing goes up above it. Null, and
    // nothing shown, when the pool is missing or exhausted or its copy has no world text.
    static engine::SceneObject* Show(engine::World& world, const std::string& text, engine::Vec3 position,
                                     const std::string& pool = "Score Message");

private:
    void _MoveClear();
    bool _Showing() const;

    engine::Color _startColor;
    engine::Ref<engine::WorldText> _textMesh;
    engine::Ref<engine::Renderer> _renderer;
    int _ttl = 0;
    engine::Vec3 _speed;
};

}  // namespace Kite
