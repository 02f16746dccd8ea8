// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/scene_preparation.h"

#include <SDL.h>

#include "core/music_player.h"
#include "engine/anim/animation_controller.h"
#include "engine/assets/data_file.h"
#include "engine/assets/load_error.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/font_family.h"
#include "engine/render/sprite.h"
#include "engine/render/text_image.h"
#include "engine/scene/world.h"
#include "engine/ui/interface_text.h"

namespace app {

bool ScenePreparation::Ready(engine::World& world, const std::string& scene) {
    // The folders' lists: a frame of their own. Each file the scene copies is then read as a
    // step of its own.
    if (scene != scene_) {
        scene_ = scene;
        steps_.clear(), named_.clear(), texts_.clear(), made_.clear();
        next_ = 0;
        List(world.assets());
        steps_.push_back({Kind::Plan, scene, 0, "scenes"});
        return false;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    const double tick = static_cast<double>(SDL_GetPerformanceFrequency());
    // Under the first scene there is only the page's loading bar to answer: twice the share,
    // which with the longest steps still keeps a frame well under a long task.
    const double share = world.loadedScenes().empty() ? 2 * secondsPerFrame_ : secondsPerFrame_;
    // At least one step a frame, however long it takes.
    do {
        if (next_ == steps_.size()) return TracksIn(world);
        // A copy: a file's plan puts its own steps in before the next.
        const Step step = steps_[next_++];
        Run(world, step);
    } while (static_cast<double>(SDL_GetPerformanceCounter() - start) / tick < share);
    return false;
}

void ScenePreparation::Plan(engine::World& world, const std::string& folder, const std::string& name) {
    const auto file = world.assets().FindFile(folder, name, {".json"});
    std::string error;
    const auto text = file ? engine::DataFile::ReadText(*file, error) : std::nullopt;
    if (!text) return;
    // What the file names comes before what is still to do, in the order it names them.
    std::vector<Step> rest(steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end());
    steps_.resize(next_);
    try {
        Collect(world, engine::DataFile::ParseJson(*text, file->string()));
    } catch (const engine::LoadError&) {
        // The load reads the file again and says what is wrong with it.
    }
    steps_.insert(steps_.end(), rest.begin(), rest.end());
}

void ScenePreparation::Collect(engine::World& world, const nlohmann::json& value) {
    if (value.is_string()) return Take(world, value.get<std::string>());
    if (value.is_object())
        if (const auto type = value.find("type"); type != value.end() && *type == "InterfaceText") TakeText(value);
    if (value.is_object() || value.is_array())
        for (const nlohmann::json& item : value) Collect(world, item);
}

// Any text that names a template, sprite, clip or animation is taken for one: one that only
// looks like a name costs a step, never a wrong scene.
void ScenePreparation::Take(engine::World& world, const std::string& name) {
    if (!named_.insert(name).second) return;
    if (templates_.contains(name)) {
        // The templates it copies are made before it.
        steps_.push_back({Kind::Plan, name, 0, "templates"});
        steps_.push_back({Kind::Template, name});
    } else if (sprites_.contains(name)) {
        steps_.push_back({Kind::Sprite, name});
    } else if (animations_.contains(name)) {
        steps_.push_back({Kind::Animation, name});
    } else if (clips_.contains(name) || world.assets().FindLater("sounds", name, {".wav", ".ogg"}) ||
               world.assets().FindLater("music", name, {".wav", ".ogg"})) {
        steps_.push_back({Kind::Clip, name});
    }
}

void ScenePreparation::TakeText(const nlohmann::json& component) {
    const auto font = component.find("font"), size = component.find("fontSize");
    std::pair<std::string, int> text{"", engine::InterfaceText().fontSize};
    if (font != component.end() && font->is_string()) text.first = font->get<std::string>();
    if (size != component.end() && size->is_number_integer()) text.second = size->get<int>();
    if (text.second > 0 && texts_.insert(text).second) steps_.push_back({Kind::Text, text.first, text.second});
}

// Looked up in lists of the folders, made once a scene: a file system's look-up for every text
// of a level's files costs more than the level's load.
void ScenePreparation::List(const engine::Assets& assets) {
    auto names = [&assets](const char* folder, std::initializer_list<const char*> extensions) {
        const std::vector<std::string> listed = assets.List(folder, extensions);
        return std::set<std::string>(listed.begin(), listed.end());
    };
    templates_ = names("templates", {".json"});
    sprites_ = names("sprites", {".svg", ".png"});
    animations_ = names("animations", {".json"});
    clips_ = names("sounds", {".wav", ".ogg"});
    clips_.merge(names("music", {".wav", ".ogg"}));
}

void ScenePreparation::Run(engine::World& world, const Step& step) {
    engine::Assets& assets = world.assets();
    switch (step.kind) {
        case Kind::Plan: Plan(world, step.folder, step.name); break;
        case Kind::Template:
            if (engine::SceneObject* stored = world.Template(step.name)) made_.push_back(stored);
            break;
        case Kind::Sprite:
            if (const engine::Sprite* sprite = assets.Get<engine::Sprite>(step.name); sprite && upload_) upload_(*sprite);
            break;
        case Kind::Clip: assets.Get<engine::AudioClip>(step.name); break;
        case Kind::Animation: assets.Get<engine::AnimationController>(step.name); break;
        case Kind::Text:
            engine::TextImage::Prepare(step.name.empty() ? nullptr : assets.Get<engine::FontFamily>(step.name), step.size);
            break;
    }
}

bool ScenePreparation::TracksIn(engine::World& world) const {
    // The files that come later are fetched once the first scene shows: it never waits.
    if (world.loadedScenes().empty()) return true;
    for (engine::SceneObject* stored : made_) {
        bool arriving = false;
        engine::World::ForEachIn(*stored, [&arriving](engine::SceneObject& object) {
            for (const Kite::MusicPlayer* player : object.GetAll<Kite::MusicPlayer>())
                if (const engine::AudioClip* track = player->Track(); track && track->arriving()) arriving = true;
        });
        if (arriving) return false;
    }
    return true;
}

}  // namespace app
