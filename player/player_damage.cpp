// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/advanced_object_pooler.h"
#include "core/audio_channels.h"
#include "core/collision_ids.h"
#include "core/level_state.h"
#include "core/panel_state.h"
#include "core/report_once.h"
#include "effects/camera_shake.h"
#include "effects/emitter_2d.h"
#include "effects/text_message.h"
#include "enemies/alien.h"
#include "enemies/alien_bullet.h"
#include "enemies/asteroid.h"
#include "enemies/boss.h"
#include "enemies/boss_projectile.h"
#include "enemies/pickup.h"
#include "engine/platform/log.h"
#include "engine/scene/world.h"
#include "player/player.h"
#include "player/player_controls.h"
#include "player/scoreboard.h"
#include "player/stranded_pilot.h"

namespace {
// A missing panel yields null, which UpdateDisplays skips along with any other text it cannot
// find.
engine::InterfaceText* PanelScore(Kite::PanelState* panel) { return panel ? panel->ScoreText() : nullptr; }

using Ids = Kite::CollisionIds;
// Seconds the camera shakes when the ship rams a rock.
constexpr float ASTEROID_SHAKE = 0.5f;
// The integrity the bar shows as full, and the weapon time it shows as full.
constexpr int FULL_HEALTH = 100;
// Matches WEAPON_TIME in player_weapons.cpp, so a newly collected weapon fills the bar; change the
// two together.
constexpr int FULL_WEAPON_TIME = 10;
// A rescued pilot heals a ship below this integrity instead of scoring.
constexpr int RESCUE_HEALTHY = 60;
// The "health + 10%" message in _Rescue spells this number out, so both must change together.
constexpr int RESCUE_HEAL = 10;
constexpr float EXPLOSION_SIZE = 2;
// The pools of kill messages and of the bolder pickup names.
constexpr const char* SCORE_MESSAGES = "Score Message";
constexpr const char* PICKUP_MESSAGES = "Pickup Message";

// Assigning into the caller's string lets a buffer such as _pickupKind reuse its storage from one
// pickup to the next. The lambda takes unsigned char because std::tolower is undefined for
// negative char values.
void LowerInto(const std::string& text, std::string& into) {
    into.assign(text);
    std::transform(into.begin(), into.end(), into.begin(), [](unsigned char c) { return std::tolower(c); });
}

// Each search resumes where the last piece was cut out, so "Rock(Clone)(Clone)" becomes "Rock".
// The part must not be empty: an empty one is found at every position and erases nothing, and the
// loop would not end.
void RemoveAll(std::string& text, const std::string& part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}
}  // namespace

// Each list goes with the id that OnCollision branches on, so a new kind of opponent needs a line
// here and a branch there.
void Player::_UpdateCollisions() {
    UpdateCollisions(Alien::aliens(world()), Ids::ALIENS);
    UpdateCollisions(AlienBullet::alienBullets(world()), Ids::ALIEN_BULLETS);
    UpdateCollisions(Asteroid::asteroids(world()), Ids::ASTEROIDS);
    UpdateCollisions(Boss::bosses(world()), Ids::BOSSES);
    UpdateCollisions(BossProjectile::bossProjectiles(world()), Ids::BOSSES_PROJECTILES);
    UpdateCollisions(Pickup::pickups(world()), Ids::PICKUPS);
    UpdateCollisions(StrandedPilot::strandedPilots(world()), Ids::STRANDED_PILOTS);
}

// Sorts a contact by its id; an id without a branch has no effect. Aliens, their bullets and
// asteroids push the ship as well as settling the score, while bosses and their projectiles do not
// push it.
void Player::OnCollision(Kite::GameBehaviour* opponent, const std::string& collisionId) {
    if (collisionId == Ids::ALIENS || collisionId == Ids::ALIEN_BULLETS || collisionId == Ids::ASTEROIDS) {
        // An opponent that is not a GameSprite becomes null here, which _Physics ignores; the
        // score is still settled.
        _Physics(dynamic_cast<Kite::GameSprite*>(opponent));
        UpdateScoreSystem(opponent, this);
        if (collisionId == Ids::ASTEROIDS)
            if (Kite::CameraShake* shake = Kite::CameraShake::instance(world())) shake->shakeDuration = ASTEROID_SHAKE;
    } else if (collisionId == Ids::BOSSES_PROJECTILES) {
        UpdateScoreSystem(opponent, this);
    } else if (collisionId == Ids::BOSSES) {
        // The shield is no match for a boss, and is lost on contact.
        if (_ShieldShowing()) TurnOffAllShield();
        // Must follow the loss of the shield, because UpdateScoreSystem chooses between harm and a
        // free kill by whether the shield's renderer is enabled.
        UpdateScoreSystem(opponent, this);
    } else if (collisionId == Ids::STRANDED_PILOTS) {
        _Rescue(opponent);
    } else if (collisionId == Ids::PICKUPS) {
        _Collect(opponent);
    }
}

// The renderer's enabled flag is itself the shield's state; there is no separate variable. A ship
// without a shield sprite counts as not showing one.
bool Player::_ShieldShowing() const { return _shieldRenderer && _shieldRenderer->enabled(); }

// The opponent's mass is the share of its velocity handed to the ship: a speed of (4, 0) with mass
// 0.5 adds (2, 0). The ship's own mass plays no part.
void Player::_Physics(Kite::GameSprite* opponent) {
    if (opponent) speed += opponent->speed * opponent->collisionData.mass;
}

// With the shield sprite present but switched off, the base class settles the exchange and the
// ship can be hurt. Otherwise the opponent dies on contact, its points go to the collector and the
// ship loses no integrity.
void Player::UpdateScoreSystem(Kite::GameBehaviour* opponent, Kite::GameBehaviour* scoreCollector) {
    // A ship built without a shield sprite is never hurt (the load says so once).
    if (_shieldRenderer && !_shieldRenderer->enabled()) {
        // Noted before the exchange, so lastHarm already names this opponent if the exchange ends
        // in the ship's loss.
        if (opponent) _NoteHarm(*opponent);
        GameSprite::UpdateScoreSystem(opponent, scoreCollector);
        return;
    }
    if (!opponent) return;
    // The points are read before OnKilled runs on their owner. Without a collector the opponent
    // still dies, but nobody scores.
    if (scoreCollector) scoreCollector->collisionData.score += opponent->collisionData.points;
    opponent->OnKilled(this);
}

// Credits a bullet's harm to whoever fired it, and falls back to the opponent's own object name
// when there is no shooter or it is not a bullet.
void Player::_NoteHarm(const Kite::GameBehaviour& opponent) {
    // Assigned in place, never through a temporary text: a hit in play allocates nothing.
    auto* bullet = dynamic_cast<const AlienBullet*>(&opponent);
    // firedBy is tested first because a string_view cannot be built from a null pointer. Both arms
    // are views, so the conditional does not create a std::string.
    NoteHarm(bullet && bullet->firedBy ? std::string_view(bullet->firedBy) : std::string_view(opponent.object().name()));
}

// Copies the text, so the view need not outlive the call. Cutting "(Clone)" gives a copy the same
// name as its template: "Alien(Clone)" is kept as "Alien".
void Player::NoteHarm(std::string_view kind) {
    lastHarm.assign(kind);
    RemoveAll(lastHarm, "(Clone)");
}

void Player::_ScoreMessage(const std::string& message) {
    Kite::TextMessage::Show(world(), message, object().position(), SCORE_MESSAGES);
}

// Needs a non-null pilot. At an integrity of 60 or more the rescue scores the pilot's points; at
// 59 it heals to 69 instead.
void Player::_Rescue(Kite::GameBehaviour* pilot) {
    bonusSound.Play(world());
    if (collisionData.structuralIntegrity >= RESCUE_HEALTHY) {
        collisionData.score += pilot->collisionData.points;
        _ScoreMessage(Kite::TextMessage::PointsText(pilot->collisionData.points));
    } else {
        // Needs no upper clamp: this branch starts below 60, so the sum stays under FULL_HEALTH.
        collisionData.structuralIntegrity += RESCUE_HEAL;
        _ScoreMessage("health + 10%");
    }
    world().Destroy(&pilot->object());
}

// The kind of pickup is read from keywords in its object's name, so renaming the object changes
// what it gives. The first match wins, with "nuke" tested ahead of the weapons and health. An
// unknown kind gives nothing but is still announced and destroyed.
void Player::_Collect(Kite::GameBehaviour* pickup) {
    const std::string& name = pickup->object().name();
    LowerInto(name, _pickupKind);
    // Keywords must be written in lower case, since they are sought in the lowered copy of the
    // name.
    auto has = [this](const char* keyword) { return _pickupKind.find(keyword) != std::string::npos; };
    if (has("nuke")) {
        // Without controls there is nowhere to keep the stock, yet the pickup is still used up
        // below.
        if (PlayerControls* controls = PlayerControls::instance(world()))
            controls->StoreNukeStock(controls->NukeStock() + 1);
    } else if (has("extra firepower") || has("laser") || has("phaser") || has("shield")) {
        // Shield needs no test of its own, as the outer condition has already matched one of the
        // four. Setting the type is enough to start the clock: _UpdateWeaponTimer notices the
        // change and sets weaponTimer.
        weaponType = has("extra firepower") ? WeaponType::Cannons
                     : has("laser")         ? WeaponType::Laser
                     : has("phaser")        ? WeaponType::Phaser
                                            : WeaponType::Shield;
        pickup->OnMessage("pickup");
    } else if (has("health 100%")) {
        // Sets the integrity rather than adding to it, so the result is 100 whatever it was
        // before.
        collisionData.structuralIntegrity = FULL_HEALTH;
        pickup->OnMessage("health 100%");
    } else if (Kite::ReportOnce::First(world(), name + " is no kind")) {
        // The report's key contains the name, so a second unknown name gets its own warning.
        engine::Log::Warning(pickup->object().Path() + ": the pickup's name \"" + name +
                             "\" holds no kind (nuke, extra firepower, laser, phaser, shield, health 100%); "
                             "collecting it gives nothing");
    }
    // Starts again from the original name to keep its capitals: "Pickup - Laser(Clone)" is shown
    // as "Laser".
    _pickupShown.assign(name);
    RemoveAll(_pickupShown, "(Clone)");
    RemoveAll(_pickupShown, "Pickup - ");
    // The pickup's name has its own, bolder look where the scene has its pool.
    const char* pool = Kite::AdvancedObjectPooler::Find(world(), PICKUP_MESSAGES) ? PICKUP_MESSAGES : SCORE_MESSAGES;
    Kite::TextMessage::Show(world(), _pickupShown, object().position(), pool);
    // Comes last, because the steps above still use the pickup's name, path and message handler.
    world().Destroy(&pickup->object());
}

void Player::OnKilled(Kite::GameBehaviour*) {
    // A beam destroys the ship outright, whatever integrity the exchange left it.
    collisionData.structuralIntegrity = 0;
    // Puts the zero on the health bar before the ship is disabled.
    UpdateDisplays();
    explosionSound.Play(world());
    Kite::Emitter2D::Explode(object(), EXPLOSION_SIZE, 0);
    Disable();
    if (Kite::LevelState* level = Kite::LevelState::current(world())) level->ShipLost();
    // The pilot is thrown clear only outside user control, and only if a template is set; the copy
    // starts where the ship was lost.
    if (state(world()) != Mode::UserControl && pilot) world().Copy(*pilot, object().position(), {});
}

// The score text and both bars are looked up on first need and kept; one that is not found is
// sought again on the next call.
void Player::UpdateDisplays() {
    if (!_scoreboard) _scoreboard = Scoreboard::Find(world(), "Scoreboard");
    // The number is turned into text only when it differs from the one last shown.
    if (_shownScore != collisionData.score) {
        _shownScore = collisionData.score;
        std::string shown = std::to_string(_shownScore);
        for (engine::InterfaceText* text : {_scoreboard.get(), PanelScore(Kite::PanelState::pause(world())),
                                            PanelScore(Kite::PanelState::gameOver(world()))})
            if (text) text->SetText(shown);
    }
    if (!_healthBar) _healthBar = Healthbar::Find(world(), "Healthbar");
    if (!_weaponsBar) _weaponsBar = Healthbar::Find(world(), "Healthbar 2");
    if (_healthBar) _healthBar->Set(collisionData.structuralIntegrity, FULL_HEALTH);
    // Rounds to the nearest whole second, so 9.6 shows as 10, and a timer just below zero shows as
    // 0.
    if (_weaponsBar) _weaponsBar->Set(static_cast<int>(std::nearbyint(weaponTimer)), FULL_WEAPON_TIME);
}
