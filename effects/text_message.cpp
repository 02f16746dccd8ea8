// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/text_message.h"

#include "core/advanced_object_pooler.h"
#include "core/game_behaviour.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Kite {

STARWRAP_COMPONENT(TextMessage);

void TextMessage::Visit(engine::Fields& f) {
    f("ttl", ttl)("startColor", startColor)("targetColor", targetColor)("speed", speed)(
        "doNotDestroyButDeactivate", doNotDestroyButDeactivate)("drawOrder", drawOrder);
}

void TextMessage::OnCreate() {
    _renderer = Get<engine::Renderer>();
    _textMesh = Get<engine::WorldText>();
}

void TextMessage::OnActivate() {
    _speed = {0, -speed, 0};
    _startColor = startColor;
    _ttl = ttl;
    if (_renderer) _renderer->drawOrder = drawOrder;
}

void TextMessage::OnFrame() {
    if (GameBehaviour::paused || !_textMesh) return;
    if (ttl <= 0 || _ttl <= 0) {
        if (doNotDestroyButDeactivate) object().SetActivated(false);
        else world().Destroy(&object());
        return;
    }
    object().SetPosition(object().position() + _speed * world().clock().frameSeconds);
    float left = static_cast<float>(_ttl) / static_cast<float>(ttl);
    auto fade = [left](float target, float start) { return target - (target - start) * left; };
    _textMesh->color = {fade(targetColor.r, _startColor.r), fade(targetColor.g, _startColor.g),
                        fade(targetColor.b, _startColor.b), fade(targetColor.a, _startColor.a)};
    --_ttl;
}

engine::SceneObject* TextMessage::Show(const std::string& text, engine::Vec3 position) {
    engine::SceneObject* copy = AdvancedObjectPooler::GetAvailableObject("Score Message");
    engine::WorldText* label = copy ? copy->Get<engine::WorldText>() : nullptr;
    if (!label) return nullptr;
    label->text = text;
    copy->SetActivated(true);
    copy->SetPosition(position);
    return copy;
}

}  // namespace Kite
