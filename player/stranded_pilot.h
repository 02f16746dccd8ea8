#pragma once
#include "core/game_behaviour.h"
#include "core/instance_list.h"

// A pilot adrift in the arena, waiting for the ship to pick them up. The level is not over
// while one is listed.
class StrandedPilot : public Kite::GameBehaviour {
public:
    static Kite::InstanceList<Kite::GameBehaviour> strandedPilots;

    void OnCreate() override { strandedPilots.Add(this); }
    void OnDestroyed() override { strandedPilots.Remove(this); }
};
