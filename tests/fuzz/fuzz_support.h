// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the fuzz targets: a scratch folder per process and a silent log, so a run
// measures the parsers rather than the terminal.
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/platform/log.h"
#include "engine/render/font_library.h"

namespace fuzz_support {

inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("starwrap-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        // Rasterised inputs go to a sprite cache of this run's own, never the user's.
        setenv("XDG_CACHE_HOME", (path / "cache").c_str(), 1);
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        // SDL keeps its error text in storage made at the first error and kept for the thread;
        // made here, it is not taken for a leak of whichever input failed first.
        SDL_SetError("%s", "");
        return path;
    }();
    return folder;
}

// Writes the input to Scratch()/relative and returns the path.
inline std::filesystem::path WriteInput(const std::string& relative, const uint8_t* data, size_t size) {
    auto path = Scratch() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    return path;
}

inline std::filesystem::path WriteText(const std::string& relative, std::string_view text) {
    return WriteInput(relative, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Fonts stay open for the whole process, as in the game, which closes them as it ends. The
// library's table is made first, so its closing is registered after it and runs before it goes.
inline void CloseFontsAtExit() {
    static const bool registered = (engine::FontLibrary::CloseAll(), std::atexit([] { engine::FontLibrary::CloseAll(); }), true);
    (void)registered;
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzz_support
