// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/load_preparation.h"

namespace engine {
class Assets;
class SceneObject;
class Sprite;
}  // namespace engine

namespace app {

// A scene made ready over several frames before it loads, for a page, which must answer its
// player at every frame: the reading of each file it copies, the templates it copies (those
// they copy before them), and the sprites, sounds and animations its files name, and the fonts
// of its texts at their sizes, each a step of its own, as many a frame as fit in the frame's
// share. Then a level waits for the track it plays (a music player's in a
// template it copies), if that is still on its way, and for nothing else; the first scene
// waits for no track, since the files that come later are fetched once it shows. The load
// itself then finds everything made.
class ScenePreparation final : public engine::LoadPreparation {
public:
    explicit ScenePreparation(double secondsPerFrame) : secondsPerFrame_(secondsPerFrame) {}

    bool Ready(engine::World& world, const std::string& scene) override;
    // Where each sprite made goes next (to the GPU), in the same step, so that the scene's
    // first frame has none left to send.
    void SetUpload(std::function<void(const engine::Sprite&)> upload) { upload_ = std::move(upload); }

private:
    enum class Kind { Plan, Template, Sprite, Clip, Animation, Text };
    struct Step {
        Kind kind;
        std::string name;              // for a text, its font family (empty: the default one)
        int size = 0;                  // a text's, in pixels
        const char* folder = nullptr;  // a plan's: "scenes" or "templates"
    };

    // The steps for a data file, what it names first, put in before the steps still to do;
    // unreadable files are left to the load, which reports them.
    void Plan(engine::World& world, const std::string& folder, const std::string& name);
    void Collect(engine::World& world, const nlohmann::json& value);
    void Take(engine::World& world, const std::string& name);
    // An interface text's font at its size, opened and measured as the text's creation would.
    void TakeText(const nlohmann::json& component);
    void List(const engine::Assets& assets);
    void Run(engine::World& world, const Step& step);
    // The tracks of the scene's music players have all arrived.
    bool TracksIn(engine::World& world) const;

    double secondsPerFrame_;
    std::function<void(const engine::Sprite&)> upload_;
    std::string scene_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    std::set<std::string> named_;
    std::set<std::pair<std::string, int>> texts_;
    std::vector<engine::SceneObject*> made_;  // the templates made, kept by the world
    std::set<std::string> templates_, sprites_, animations_, clips_;  // the names in the folders
};

}  // namespace app
