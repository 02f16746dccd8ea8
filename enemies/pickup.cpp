// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/pickup.h"

#include "core/audio_channels.h"
#include "core/find_active.h"
#include "core/game_sprite.h"
#include "core/ship_state.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"

// Moves a loose pickup towards the ship for a while, then drops it out of view, and puts its
// picture on the weapon icon when collected. _ttl counts time spent loose and decides between
// homing, falling and no longer being in play. The icon's original picture is kept per world,
// shared by _UpdateUI and ResetUI.
STARWRAP_COMPONENT(Pickup);

namespace {
// Sprites belong to a world's assets: a new world must not show the last one's picture.

// Seconds of homing, the share of the distance closed per second, and the fall afterwards.
constexpr float HOMING_TIME = 7;
constexpr float HOMING_RATE = 0.5f;
constexpr float FALL_SPEED = 10;
// Long enough to fall through a level's view (10 units high) from its top.
constexpr float FALL_TIME = 1.25f;
}  // namespace

void Pickup::Visit(engine::Fields& f) {
    GameBehaviour::Visit(f);
    pickupSound.Visit(f, "pickupSound");
    deactivateSound.Visit(f, "deactivateSound");
    f.Runtime("_ttl", _ttl);
}

void Pickup::OnFrame() {
    // A pickup with a parent is still being carried, so it neither moves nor uses up its homing
    // time.
    if (object().parent() || paused(world()) || !GetSpriteRenderer()) return;
    float dt = world().clock().frameSeconds;
    engine::Vec3 p = object().position();
    if (_ttl > HOMING_TIME) {
        p.y -= FALL_SPEED * dt;
    } else if (const Kite::GameSprite* ship = Kite::GameSprite::ship(world())) {
        engine::Vec3 target = ship->object().position();
        // With the ship 10 units away, a 0.02 s frame moves it 0.1; the approach slows as the gap
        // closes.
        p.x += dt * (target.x - p.x) * HOMING_RATE;
        p.y += dt * (target.y - p.y) * HOMING_RATE;
    }
    object().SetPosition(p);
    // Counts up even when there is no ship to follow, so a waiting pickup still falls in the end.
    _ttl += dt;
}

bool Pickup::InPlay() {
    // Out of play after 8.25 s loose, even if the object still exists.
    return object().activeInScene() && !object().parent() && GetSpriteRenderer() && _ttl <= HOMING_TIME + FALL_TIME;
}

bool Pickup::AnyInPlay(engine::World& world) {
    for (Kite::GameBehaviour* member : pickups(world).items())
        if (auto* pickup = dynamic_cast<Pickup*>(member); pickup && pickup->InPlay()) return true;
    return false;
}

void Pickup::OnLeftView() { world().Destroy(&object()); }

void Pickup::OnMessage(const std::string& message) {
    // The sounds are handled for every message; the icon changes for "pickup" alone.
    pickupSound.Play(world());
    if (Kite::ShipState* ship = Kite::ShipState::current(world()))
        ship->SetDeactivateSound(deactivateSound);
    if (message == "pickup") _UpdateUI(WEAPON_ICON);
}

void Pickup::_UpdateUI(std::string_view name) {
    engine::Image* image = Kite::FindActive<engine::Image>(world(), name);
    engine::SpriteRenderer* own = GetSpriteRenderer();
    if (!image || !own || !image->sprite || !own->sprite) return;
    const engine::Sprite*& empty = _empty(world());
    // Saved on the first change only. Saving again at the second pickup would record the first
    // one's picture as the empty icon.
    if (!empty) empty = image->sprite;
    image->sprite = own->sprite;
}

void Pickup::ResetUI(engine::World& world, std::string_view name) {
    engine::Image* image = Kite::FindActive<engine::Image>(world, name);
    const engine::Sprite* empty = _empty(world);
    // Until a pickup has changed the icon there is no saved picture, and the icon is left as it
    // is.
    if (image && image->sprite && empty) image->sprite = empty;
}

// Returns a reference so that _UpdateUI can fill the world's slot through it.
const engine::Sprite*& Pickup::_empty(engine::World& world) {
    struct EmptyIcon {
        const engine::Sprite* sprite = nullptr;
    };
    return world.Slot<EmptyIcon>().sprite;
}
