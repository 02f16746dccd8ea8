// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

// The driver's command line, as the README documents it.
struct Options {
    // The largest window asked for or kept: an 8K screen. Beyond it every full-window buffer
    // (the frame, its copy for the screen) takes hundreds of megabytes.
    static constexpr int kLargestWindowWidth = 7680, kLargestWindowHeight = 4320;

    std::string scene;
    int level = 0;  // 1..40; 0: none asked
    bool headless = false;
    long frames = -1;  // until the window closes
    double dt = 0;     // 0: measured (windowed) or 1/60 (headless)
    unsigned long long seed = 0;
    bool seeded = false;
    std::string input, record, dump, screenshot, prefs;
    std::string recordAudio;  // headless: the mixed sound of the run, as a WAV file
    // OBJECT:Type.field=JSON, applied in order once the scene has loaded.
    std::vector<std::string> sets;
    bool fullscreen = false;
    int windowWidth = 0, windowHeight = 0;  // 0: the stored size, else 1280 x 720
    bool check = false;
    std::string artSheet;  // write a contact sheet of every sprite as PNG, then exit
    bool timing = false;  // print what the frames cost at exit
    // Testing aids: the autopilot flies; every ship of the run is invincible; the camera shows
    // `zoom` times closer with the ship held at its centre; a campaign run writes its table to
    // `campaign` and ends after level `lastLevel` or at game over.
    bool autopilot = false;
    bool invincible = false;
    float zoom = 1;
    std::string campaign;
    int lastLevel = 40;
    bool idle = false;  // a campaign run whose ship nobody flies
    bool help = false;
    bool version = false;

    // Returns an error message for a bad command line, empty on success.
    static std::string Parse(int argc, char** argv, Options& out);
    static const char* Usage();
};

}  // namespace app
