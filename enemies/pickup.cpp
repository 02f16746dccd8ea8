#include "enemies/pickup.h"

#include "core/audio_channels.h"
#include "core/find_active.h"
#include "core/game_sprite.h"
#include "core/ship_state.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/statics.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"

STARWRAP_COMPONENT(Pickup);

Kite::InstanceList<Kite::GameBehaviour> Pickup::pickups{"Pickup.pickups"};
const engine::Sprite* Pickup::_empty = nullptr;

namespace {
// Sprites belong to a world's assets: a new world must not show the last one's picture.
[[maybe_unused]] const bool reset = engine::Statics::Add("Pickup._empty", [] { Pickup::ResetEmpty(); });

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

void Pickup::OnCreate() { pickups.Add(this); }

void Pickup::OnDestroyed() { pickups.Remove(this); }

void Pickup::OnFrame() {
    if (object().parent() || paused || !GetSpriteRenderer()) return;
    float dt = world().clock().frameSeconds;
    engine::Vec3 p = object().position();
    if (_ttl > HOMING_TIME) {
        p.y -= FALL_SPEED * dt;
    } else if (const Kite::GameSprite* ship = Kite::GameSprite::ship) {
        engine::Vec3 target = ship->object().position();
        p.x += dt * (target.x - p.x) * HOMING_RATE;
        p.y += dt * (target.y - p.y) * HOMING_RATE;
    }
    object().SetPosition(p);
    _ttl += dt;
}

bool Pickup::InPlay() {
    return object().activeInScene() && !object().parent() && GetSpriteRenderer() && _ttl <= HOMING_TIME + FALL_TIME;
}

bool Pickup::AnyInPlay() {
    for (Kite::GameBehaviour* member : pickups.items())
        if (auto* pickup = dynamic_cast<Pickup*>(member); pickup && pickup->InPlay()) return true;
    return false;
}

void Pickup::OnLeftView() { world().Destroy(&object()); }

void Pickup::OnMessage(const std::string& message) {
    pickupSound.Play();
    if (Kite::ShipState* ship = Kite::ShipState::current)
        ship->SetDeactivateSound(deactivateSound);
    if (message == "pickup") _UpdateUI(WEAPON_ICON);
}

void Pickup::_UpdateUI(const std::string& name) {
    engine::Image* image = Kite::FindActive<engine::Image>(name);
    engine::SpriteRenderer* own = GetSpriteRenderer();
    if (!image || !own || !image->sprite || !own->sprite) return;
    if (!_empty) _empty = image->sprite;
    image->sprite = own->sprite;
}

void Pickup::ResetUI(const std::string& name) {
    engine::Image* image = Kite::FindActive<engine::Image>(name);
    if (image && image->sprite && _empty) image->sprite = _empty;
}
