// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace engine {

// The platform's one look-up of font files by family: the system's fonts through fontconfig
// on the desktop, the fonts that travel with the game's data in a browser.
// The file of the family's regular face (or its first face); empty when there is none.
std::string FindFontFile(const std::string& family);
// Lets go of what the look-up holds, at exit.
void ReleaseFontFiles();

}  // namespace engine
