// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ship_state.h"

namespace Kite {

SingleInstance<ShipState> ShipState::current{"ShipState.current"};

}  // namespace Kite
