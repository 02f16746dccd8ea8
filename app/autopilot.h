// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "app/beam_planner.h"
#include "engine/math/vec3.h"

namespace engine {
class Camera;
class World;
}

namespace app {

class BrakeKey;

// Flies the ship for tests and campaign runs the way a player would, through the control
// flags the on-screen buttons set: it turns its nose (and so its guns) on the nearest target,
// turns away and thrusts from what is about to hit it, flies into a pilot adrift when no enemy
// is close, keeps clear of attacker lasers' sweeps (see BeamPlanner; there it also brakes with
// the keyboard's key) and spends a nuke when crowded. It never moves an object or touches
// integrity.
class Autopilot {
public:
    // Without a brake key it flies by the on-screen controls alone.
    explicit Autopilot(BrakeKey* brake = nullptr) : brake_(brake) {}

    // Sets the flags the ship reads in the coming frame.
    void Steer(engine::World& world);
    int nukesUsed() const { return nukesUsed_; }

private:
    // Heading in degrees out of the path of what will hit the ship within a second.
    bool FleeCollision(engine::Vec3 ship, engine::Vec3 shipSpeed, float& heading) const;
    // Heading in degrees that leads the nearest target; false when none is on screen.
    bool Aim(engine::Vec3 ship, float& heading, float& distance) const;
    // Heading in degrees for the nearest pilot adrift on screen; false when none is seen.
    bool Rescue(engine::Vec3 ship, float& heading) const;
    bool Crowded(engine::Vec3 ship) const;

    // Only what it sees is aimed at.
    const engine::Camera* camera_ = nullptr;
    BrakeKey* brake_;
    BeamPlanner beams_;
    long scannedAt_ = -1000;
    long nukedAt_ = -1000;
    int nukesUsed_ = 0;
};

}  // namespace app
