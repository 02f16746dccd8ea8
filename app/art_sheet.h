// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace engine {
class World;
}

namespace app {

// A contact sheet of every sprite in the asset folders as the game's rasteriser draws it: a
// grid on a dark ground, each sprite fitted into its cell over a lighter square (so clear
// margins show), labelled with its name and declared pixel size. A sprite that fails to load
// is logged with its reason and left out. Returns false when one failed or the file could not
// be written.
bool WriteArtSheet(engine::World& world, const std::string& file);

}  // namespace app
