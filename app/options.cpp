// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/math/decimal.h"

namespace app {
namespace {
// Turns the command line into an Options, or into a message saying what is wrong with it. Parse
// walks the arguments once, left to right, checking each value as it is read with the number and
// size helpers, and stops at the first error. Rules that involve several options wait until after
// the loop, so they hold whatever order the options came in. An empty string means success; after
// an error the Options may be partly filled.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up: "12abc" reads as 12 but stops at the "a", so it is refused.
    return error == std::errc() && end == text.data() + text.size();
}

// Splits at the first "x": "1600x900" gives 1600 and 900, while "1600x900x2" fails because "900x2"
// is no number. The outputs are written only when both numbers are within the limits.
bool ParseSize(std::string_view text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    if (w < 320 || h < 200 || w > Options::kLargestWindowWidth || h > Options::kLargestWindowHeight) return false;
    width = w, height = h;
    return true;
}
}  // namespace

const char* Options::Usage() {
    // The pieces join into one string literal, which lives as long as the program, so callers need
    // not copy or free it.
    return "usage: starwrap [options]\n"
           "  --level N          start level N (1-40) directly; a testing aid: it becomes the stored\n"
           "                     level to resume but unlocks nothing\n"
           "  --scene NAME       load the named scene (default: the home screen)\n"
           "  --headless         no window, no audio device\n"
           "  --frames N         stop after N frames\n"
           "  --dt SECONDS       fixed frame time (headless default 1/60)\n"
           "  --seed N           seed the random generator\n"
           "  --input FILE       scripted input, one event a line: FRAME key-down KEY, FRAME key-up KEY,\n"
           "                     FRAME pointer-down X Y, FRAME pointer-move X Y, FRAME pointer-up X Y,\n"
           "                     FRAME focus-lost, FRAME focus-gained, FRAME click PATH\n"
           "  --record FILE      write the live input in the same format\n"
           "  --record-audio FILE  with --headless, write the mixed sound of the run as a WAV file\n"
           "                     (48 kHz stereo float), frame by frame as a sound card would play it\n"
           "  --dump FILE        at exit, write the whole state as JSON\n"
           "  --screenshot FILE  at exit, write the last frame as PNG\n"
           "  --prefs FILE       use this preferences file instead of the per-user one\n"
           "  --fullscreen       start in desktop fullscreen (F11 or Alt+Enter toggles it)\n"
           "  --window WxH       start in a window of this size, e.g. --window 1600x900\n"
           "  --set OBJECT:Type.field=JSON\n"
           "                     change an authored field once the scene has loaded (repeatable), as in\n"
           "                     --set '/Arena Kit/Player Ship:Player.collisionData.invincible=true'\n"
           "  --autopilot        the autopilot flies the ship through its controls\n"
           "  --invincible       every ship of the run is invincible (testing only)\n"
           "  --zoom N           the camera shows N (1-16) times closer, the ship held at the centre\n"
           "                     of the view (testing only: for looking at the drawing)\n"
           "  --campaign FILE    with the autopilot, play from the start level (default 1) to the end of\n"
           "                     --last-level (default 40) or game over; write a table of the levels to FILE\n"
           "  --last-level N     the level a campaign run ends after\n"
           "  --idle             with --campaign: nobody flies the ship (the guns still fire)\n"
           "  --check            load and validate every scene and template, then exit\n"
           "  --art-sheet FILE   write a contact sheet of every sprite, with its name and size, as PNG,\n"
           "                     then exit\n"
           "  --timing           at exit, print the mean cost of a frame's step and drawing\n"
           "  --help, --version\n";
}

// A single-valued option given twice keeps its last value, while --set gathers all of its values.
std::string Options::Parse(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        std::string_view flag = argv[i];
        // Moves i on to the value, so the loop does not read it as an option. The next argument is
        // taken whatever it looks like: after --dump, "--timing" would be the file name.
        auto value = [&](std::string& into) -> std::string {
            if (i + 1 >= argc) return std::string(flag) + " needs a value";
            into = argv[++i];
            return into.empty() ? std::string(flag) + " needs a non-empty value" : "";
        };
        std::string text, error;
        // Most branches either set a switch or leave their outcome in error, which is checked once
        // after the chain. --campaign does both, since its run needs the autopilot; --idle takes
        // that back after the loop.
        if (flag == "--headless") out.headless = true;
        else if (flag == "--check") out.check = true;
        else if (flag == "--timing") out.timing = true;
        else if (flag == "--autopilot") out.autopilot = true;
        else if (flag == "--invincible") out.invincible = true;
        else if (flag == "--idle") out.idle = true;
        else if (flag == "--campaign") error = value(out.campaign), out.autopilot = true;
        else if (flag == "--help" || flag == "-h") out.help = true;
        else if (flag == "--version") out.version = true;
        else if (flag == "--scene") error = value(out.scene);
        else if (flag == "--input") error = value(out.input);
        else if (flag == "--record") error = value(out.record);
        else if (flag == "--record-audio") error = value(out.recordAudio);
        else if (flag == "--dump") error = value(out.dump);
        else if (flag == "--screenshot") error = value(out.screenshot);
        else if (flag == "--art-sheet") error = value(out.artSheet);
        else if (flag == "--prefs") error = value(out.prefs);
        else if (flag == "--fullscreen") out.fullscreen = true;
        else if (flag == "--window") {
            // The size is parsed only when a value was there, so the message about a missing value
            // is not overwritten; the numeric options below work the same way.
            if ((error = value(text)).empty() && !ParseSize(text, out.windowWidth, out.windowHeight))
                error = "--window needs a size WIDTHxHEIGHT from 320x200 to " +
                        std::to_string(kLargestWindowWidth) + "x" + std::to_string(kLargestWindowHeight) +
                        ", got \"" + text + "\"";
        } else if (flag == "--set") {
            // Kept in command-line order and not examined here; the text is taken apart only when
            // it is applied to a scene.
            if ((error = value(text)).empty()) out.sets.push_back(text);
        } else if (flag == "--level") {
            if ((error = value(text)).empty() && (!ParseNumber(text, out.level) || out.level < 1 || out.level > 40))
                error = "--level needs a level number from 1 to 40, got \"" + text + "\"";
        } else if (flag == "--last-level") {
            if ((error = value(text)).empty() &&
                (!ParseNumber(text, out.lastLevel) || out.lastLevel < 1 || out.lastLevel > 40))
                error = "--last-level needs a level number from 1 to 40, got \"" + text + "\"";
        } else if (flag == "--frames") {
            if ((error = value(text)).empty() && (!ParseNumber(text, out.frames) || out.frames < 1))
                error = "--frames needs a whole number from 1, got \"" + text + "\"";
        } else if (flag == "--seed") {
            if ((error = value(text)).empty() && !ParseNumber(text, out.seed))
                error = "--seed needs a non-negative whole number, got \"" + text + "\"";
            // Records that a seed was given, which the number alone cannot show.
            out.seeded = true;
        } else if (flag == "--zoom") {
            double zoom = 0;
            // The finite check is needed for NaN, which compares false with both limits and would
            // otherwise pass the range test.
            if ((error = value(text)).empty() &&
                (!engine::ReadDecimal(text, zoom) || !std::isfinite(zoom) || zoom < 1 || zoom > 16))
                error = "--zoom needs a factor from 1 to 16, got \"" + text + "\"";
            out.zoom = static_cast<float>(zoom);
        } else if (flag == "--dt") {
            if ((error = value(text)).empty() &&
                (!engine::ReadDecimal(text, out.dt) || out.dt <= 0 || out.dt > 1))
                error = "--dt needs seconds above 0 and at most 1, got \"" + text + "\"";
        } else {
            error = "unknown option \"" + std::string(flag) + "\"";
        }
        if (!error.empty()) return error;
    }
    // Must come before the default level is filled in: otherwise --campaign with --scene would be
    // blamed on a --level that nobody gave.
    if (!out.campaign.empty() && !out.scene.empty()) return "--campaign plays levels; it takes --level, not --scene";
    // Zero stands for no level given, as accepted levels start at 1.
    if (!out.campaign.empty() && !out.level) out.level = 1;
    if (out.idle && out.campaign.empty()) return "--idle leaves a campaign's ship alone; add --campaign FILE";
    // Done after the loop so that --idle wins over --campaign and --autopilot in either order.
    if (out.idle) out.autopilot = false;
    if (out.level && !out.scene.empty()) return "--level and --scene name different starts; give one";
    if (!out.recordAudio.empty() && !out.headless)
        return "--record-audio records a headless run; add --headless (a windowed run plays its sound)";
    // An accepted width is at least 320, so a non-zero one tells that --window was given.
    if (out.fullscreen && out.windowWidth) return "--fullscreen and --window ask for different windows; give one";
    return {};
}

}  // namespace app
