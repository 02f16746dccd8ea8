// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/panel_state.h"

namespace Kite {

// Defines the two named slots, one for each kind of panel.
SingleInstance<PanelState> PanelState::pause{"PanelState.pause"};
SingleInstance<PanelState> PanelState::gameOver{"PanelState.gameOver"};

}  // namespace Kite
