#pragma once
#include "core/game_behaviour.h"
#include "core/instance_list.h"

// A level group's boss. The ship and its bullets fight it, the laser and the phaser aim at it
// at any distance, and the level is not over while one is listed.
class Boss : public Kite::GameBehaviour {
public:
    static Kite::InstanceList<Kite::GameBehaviour> bosses;

    void OnCreate() override { bosses.Add(this); }
    void OnDestroyed() override { bosses.Remove(this); }
};
