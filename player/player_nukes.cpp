#include "effects/camera_shake.h"
#include "player/player.h"
#include "player/player_controls.h"

namespace {
// Seconds the camera shakes after a nuke.
constexpr float NUKE_SHAKE = 2;
}  // namespace

void Player::_NukeRequest() {
    PlayerControls::nuke = false;
    PlayerControls* controls = PlayerControls::instance;
    if (!controls) return;
    int stock = controls->NukeStock();
    if (stock < 1) return;
    _Nuke();
    controls->StoreNukeStock(stock - 1);
    if (Kite::CameraShake* shake = Kite::CameraShake::instance) shake->shakeDuration = NUKE_SHAKE;
}
