// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/scene/world.h"

namespace testing_support {

// A throwaway asset folder for one test: write scene and template files, then make a world on it.
class TempAssets {
public:
    // The folder name ends in a random number, so tests that run side by side each work in a
    // folder of their own.
    TempAssets() {
        std::random_device seed;
        root_ = std::filesystem::temp_directory_path() / ("starwrap-test-" + std::to_string(seed()));
        std::filesystem::create_directories(root_);
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor, which
    // would end the whole test program.
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would name the same folder, and whichever object went first would delete the files
    // under the other.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // Parent folders are made first, since a stream opens no file in a missing folder. The
    // temporary stream closes at the end of its statement, so the text is on disk before the path
    // is returned; an existing file is overwritten.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return path;
    }
    void Scene(const std::string& name, const std::string& json) const { Write("scenes/" + name + ".json", json); }
    void Template(const std::string& name, const std::string& json) const { Write("templates/" + name + ".json", json); }

    engine::WorldSettings Settings() const {
        engine::WorldSettings s;
        s.assetRoots = {root_};
        return s;
    }

private:
    std::filesystem::path root_;
};

}  // namespace testing_support
