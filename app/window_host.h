// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace app {

// Whose the game's window is. A desktop window is the game's own: its place is remembered,
// the game paces its frames and sleeps while it is away. A page's canvas is the browser's:
// the page sizes it, and the browser calls each frame once per display refresh.
enum class WindowHost { Desktop, Page };

}  // namespace app
