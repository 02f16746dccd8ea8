// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/ui/interface_text.h"

// Finds the score text of the heads-up display.
class Scoreboard {
public:
    // The interface text of the active object of that name, or null.
    static engine::InterfaceText* Find(engine::World& world, const std::string& name);
};
