// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects/camera_shake.h"
#include "effects/faders.h"
#include "core/audio_channels.h"
#include "enemies/alien.h"
#include "enemies/alien_bullet.h"
#include "enemies/asteroid.h"
#include "player/player.h"
#include "player/player_controls.h"

namespace {
// Seconds the camera shakes after a nuke.
constexpr float NUKE_SHAKE = 2;
// The nuke's flash: white, fading over two seconds. The level waits for it to end.
constexpr engine::Color NUKE_FLASH{1, 1, 1, 1};
constexpr float NUKE_FLASH_SPEED = 0.5f;
}  // namespace

void Player::_NukeRequest() {
    PlayerControls::nuke(world()) = false;
    PlayerControls* controls = PlayerControls::instance(world());
    if (!controls) return;
    int stock = controls->NukeStock();
    if (stock < 1) return;
    _Nuke();
    controls->StoreNukeStock(stock - 1);
    if (Kite::CameraShake* shake = Kite::CameraShake::instance(world())) shake->shakeDuration = NUKE_SHAKE;
}

void Player::_Nuke() {
    Alien::DestroyAll(world());
    Asteroid::DestroyAll(world());
    AlienBullet::DisableAll(world());
    if (Kite::Faders* faders = Kite::Faders::instance(world())) faders->Flash(NUKE_FLASH, NUKE_FLASH_SPEED);
    nukeSound.Play(world());
}
