// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/text_message.h"

#include <algorithm>

#include "core/advanced_object_pooler.h"
#include "core/game_behaviour.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Kite {

// Shows short-lived texts from a pool: Show fills and activates a copy, places it, then lifts it
// clear of the others. Activation copies the public settings into private working values, so a
// pooled copy starts afresh with its ttl intact. Each unpaused frame then drifts the text, fades
// it and takes one from the private count, until the message is deactivated or destroyed.
STARWRAP_COMPONENT(TextMessage);

namespace {
// How many messages a new one climbs over at most: a burst of kills in one place.
constexpr int MAX_CLIMB = 8;
// Space between stacked messages, in line heights.
constexpr float STACK_GAP = 0.1f;
}  // namespace

void TextMessage::Visit(engine::Fields& f) {
    f("ttl", ttl)("hold", hold)("startColor", startColor)("targetColor", targetColor)("speed", speed)(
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
    if (GameBehaviour::paused(world()) || !_textMesh) return;
    if (ttl <= 0 || _ttl <= 0) {
        if (doNotDestroyButDeactivate) object().SetActivated(false);
        else world().Destroy(&object());
        return;
    }
    object().SetPosition(object().position() + _speed * world().clock().frameSeconds);
    // With a ttl of 180 and a hold of 60 the fade takes 120 frames: the ratio is capped at 1 until
    // 120 are left, and is 0.5 at 60. The floor of 1 avoids a division by zero when hold reaches
    // ttl; the text then keeps its start colour to the end.
    const int fading = std::max(1, ttl - hold);
    float left = std::min(1.0f, static_cast<float>(_ttl) / static_cast<float>(fading));
    auto fade = [left](float target, float start) { return target - (target - start) * left; };
    _textMesh->color = {fade(targetColor.r, _startColor.r), fade(targetColor.g, _startColor.g),
                        fade(targetColor.b, _startColor.b), fade(targetColor.a, _startColor.a)};
    --_ttl;
}

engine::SceneObject* TextMessage::Show(engine::World& world, const std::string& text, engine::Vec3 position,
                                       const std::string& pool) {
    engine::SceneObject* copy = AdvancedObjectPooler::GetAvailableObject(world, pool);
    engine::WorldText* label = copy ? copy->Get<engine::WorldText>() : nullptr;
    if (!label) return nullptr;
    label->text = text;
    copy->SetActivated(true);
    copy->SetPosition(position);
    if (TextMessage* message = copy->Get<TextMessage>()) message->_MoveClear();
    return copy;
}

// The count alone is not enough: a copy switched off early keeps a positive _ttl while it waits in
// the pool.
bool TextMessage::_Showing() const { return running() && _textMesh && _ttl > 0; }

void TextMessage::_MoveClear() {
    if (!_textMesh) return;
    for (int climb = 0; climb < MAX_CLIMB; ++climb) {
        // Read afresh on each climb, since the last one moved the text. After MAX_CLIMB climbs it
        // stays where it is, even if it still overlaps.
        engine::Bounds box = _textMesh->bounds();
        int below = messages(world()).IndexWhere([this, &box](const TextMessage& other) {
            return &other != this && other._Showing() && other._textMesh->bounds().Intersects2D(box);
        });
        if (below < 0) return;
        engine::Vec3 place = object().position();
        // Half a height lifts the centre clear and the rest is the gap: a text 1 high over a top
        // edge at 5 goes to 5.6, its bottom at 5.1.
        place.y = messages(world())[below]->_textMesh->bounds().max().y + box.size.y * (0.5f + STACK_GAP);
        object().SetPosition(place);
    }
}

}  // namespace Kite
