// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "app/beam_planner.h"
#include "app/threat_memory.h"
#include "engine/math/vec3.h"

namespace engine {
class Camera;
class World;
}
class Player;

namespace app {

class BrakeKey;

// Flies the ship for tests and campaign runs the way a player would, through the control
// flags the on-screen buttons set: it turns its nose (and so its guns) on the nearest target,
// turns away and thrusts from what is about to hit it once it has been on screen for a
// person's reaction time, flies into a pilot adrift or a pickup when no enemy is close, keeps
// clear of attacker lasers' sweeps (see BeamPlanner; there it also brakes with the keyboard's
// key) and spends a nuke when crowded or when a hit it cannot dodge would be the end of it. It
// never moves an object or touches integrity.
class Autopilot {
public:
    // Without a brake key it flies by the on-screen controls alone.
    explicit Autopilot(BrakeKey* brake = nullptr) : brake_(brake) {}

    // Sets the flags the ship reads in the coming frame.
    void Steer(engine::World& world);
    int nukesUsed() const { return nukesUsed_; }

private:
    struct Threat {
        float heading = 0;  // out of its path
        float seconds = 0;  // until it hits
        bool lethal = false;  // the hit would destroy the ship, and a nuke would clear it
    };
    void Notice(long frame);
    // The noticed threat other than `prey` that will hit the ship soonest within a second (two
    // for a boss); false when none will.
    bool FleeCollision(Player& ship, const Kite::GameBehaviour* prey, Threat& threat) const;
    // Heading in degrees away from a boss too close for comfort; false when none is.
    bool BackOff(Player& ship, float& heading) const;
    // A boss on screen weaker than the ship by a margin, which a ram destroys; null when none is.
    const Kite::GameBehaviour* Rammable(const Player& ship) const;
    // A boss moves without a velocity of its own: its motion over the last frame stands for one.
    engine::Vec3 SeenVelocity(const Kite::GameBehaviour& o) const;
    // The nearest boss the camera sees and how far it is; null when none is seen.
    const Kite::GameBehaviour* SeenBoss(engine::Vec3 ship, float& distance) const;
    // Heading in degrees that leads the nearest target; false when none is on screen.
    bool Aim(engine::Vec3 ship, float& heading, float& distance) const;
    // Heading in degrees for the nearest pilot adrift or pickup on screen; false when none is seen.
    bool Rescue(engine::Vec3 ship, float& heading) const;
    bool Crowded(engine::Vec3 ship) const;
    void Nuke(long frame);

    // The world it flies in, and in it only what it sees is aimed at.
    engine::World* world_ = nullptr;
    const engine::Camera* camera_ = nullptr;
    BrakeKey* brake_;
    BeamPlanner beams_;
    ThreatMemory threats_;
    float frameSeconds_ = 0;
    long scannedAt_ = -1000;
    long nukedAt_ = -1000;
    int nukesUsed_ = 0;
};

}  // namespace app
