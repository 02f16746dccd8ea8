// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "engine/scene/component.h"

// Marks the game-over panel's share control, which phone builds offer.
class GameOverShare : public engine::Component {};
