// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/anim/animation_controller.h"

#include "engine/assets/data_file.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/scene/data_check.h"
#include "engine/scene/field_context.h"
#include "engine/assets/load_error.h"
#include "engine/platform/bounded_json.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Clip names are free text, so they are escaped to keep the reported JSON pointer exact.
std::string PointerKey(const std::string& key) {
    std::string out;
    // One pass over the source characters, so the "~" of an escape just written is never escaped
    // again: "run/jump~1" becomes "run~1jump~01".
    for (char ch : key) {
        if (ch == '~') out += "~0";
        else if (ch == '/') out += "~1";
        else out += ch;
    }
    return out;
}

void RejectUnknownKeys(const nlohmann::json& object, std::initializer_list<const char*> known, LoadContext& c) {
    for (auto& [key, value] : object.items()) {
        bool found = false;
        // key == k compares text, not pointers, as key is a std::string.
        for (const char* k : known) found = found || key == k;
        if (!found) {
            LoadContext::Scope scope(c, PointerKey(key));
            c.Fail("unknown field \"" + key + "\"");
        }
    }
}

AnimationClip ReadClip(const std::string& name, const nlohmann::json& data, Assets& assets, LoadContext& c) {
    // Fail throws, here and throughout the parsing; the lines after a check rely on that, for
    // instance when they dereference an iterator just compared with end().
    if (!data.is_object()) c.Fail("a clip is an object with \"frames\" and a \"frameRate\"", data);
    RejectUnknownKeys(data, {"frames", "frameRate", "loop", "next"}, c);
    AnimationClip clip;
    clip.name = name;
    {
        LoadContext::Scope scope(c, "frames");
        auto frames = data.find("frames");
        if (frames == data.end()) c.Fail("missing, expected a list of sprite names");
        // An empty list is refused because Animator indexes frames without checking, and a clip of
        // zero frames would have no last frame to hold.
        if (!frames->is_array() || frames->empty()) c.Fail("expected a list of sprite names", *frames);
        for (size_t i = 0; i < frames->size(); ++i) {
            LoadContext::Scope item(c, std::to_string(i));
            const auto& frame = (*frames)[i];
            if (!frame.is_string()) c.Fail("expected a sprite name", frame);
            std::string error;
            // The clip keeps bare pointers; the sprites belong to Assets, which keeps each loaded
            // asset, so they outlast the parsing.
            const Sprite* sprite = assets.Get<Sprite>(frame.get<std::string>(), &error);
            // The loader's own reason wins when it gave one; the general text covers an empty
            // error.
            if (!sprite) c.Fail(error.empty() ? "unknown sprite, got " + BoundedJson::Describe(frame) : error);
            clip.frames.push_back(sprite);
        }
    }
    {
        LoadContext::Scope scope(c, "frameRate");
        auto rate = data.find("frameRate");
        if (rate == data.end()) c.Fail("missing, expected frames per second above 0");
        // Written as !(rate > 0) so that NaN is refused along with zero and negatives; infinity
        // needs the separate isfinite test. A rate of 0 would make duration() divide by zero.
        if (!rate->is_number() || !(rate->get<double>() > 0) || !std::isfinite(rate->get<double>()))
            c.Fail("expected frames per second above 0", *rate);
        clip.frameRate = rate->get<double>();
    }
    if (auto loop = data.find("loop"); loop != data.end()) {
        LoadContext::Scope scope(c, "loop");
        if (!loop->is_boolean()) c.Fail("expected true or false", *loop);
        clip.loop = loop->get<bool>();
    }
    if (auto next = data.find("next"); next != data.end()) {
        LoadContext::Scope scope(c, "next");
        if (!next->is_string() || next->get<std::string>().empty()) c.Fail("expected a clip name", *next);
        // Needs "loop" to have been read already. Since loop defaults to true, a clip that gives
        // "next" but leaves out "loop" is refused too.
        if (clip.loop) c.Fail("a looping clip never ends, so it cannot go on to another; set \"loop\": false", *next);
        clip.next = next->get<std::string>();
    }
    return clip;
}

}  // namespace

std::unique_ptr<AnimationController> AnimationController::Parse(const nlohmann::json& document, Assets& assets,
                                                                const std::string& file) {
    LoadContext c;
    c.file = file;
    c.assets = &assets;
    if (!document.is_object()) c.Fail("an animation is an object with \"clips\" and a \"defaultClip\"", document);
    RejectUnknownKeys(document, {"clips", "defaultClip"}, c);

    auto controller = std::make_unique<AnimationController>();
    auto clips = document.find("clips");
    {
        LoadContext::Scope scope(c, "clips");
        if (clips == document.end()) c.Fail("missing, expected an object of named clips");
        if (!clips->is_object() || clips->empty()) c.Fail("expected an object of named clips", *clips);
        // The default nlohmann object is sorted by key, which is what gives clips() its name
        // order.
        for (auto& [name, data] : clips->items()) {
            LoadContext::Scope clip(c, PointerKey(name));
            controller->clips_.push_back(ReadClip(name, data, assets, c));
        }
        // Checked only after all clips are read, since a clip may name one that sorts after it.
        // Only existence is checked: two clips may name each other, or one itself, and
        // Animator::Advance caps how many changes a single frame can make.
        for (const AnimationClip& clip : controller->clips_) {
            if (clip.next.empty() || controller->Find(clip.next)) continue;
            LoadContext::Scope at(c, PointerKey(clip.name));
            LoadContext::Scope next(c, "next");
            c.Fail("no clip of that name in this file", nlohmann::json(clip.next));
        }
    }

    LoadContext::Scope scope(c, "defaultClip");
    auto first = document.find("defaultClip");
    if (first == document.end()) c.Fail("missing, expected the name of the clip that plays first");
    if (!first->is_string()) c.Fail("expected a clip name", *first);
    const AnimationClip* found = controller->Find(first->get<std::string>());
    if (!found) c.Fail("no clip of that name in this file", *first);
    // Turns the pointer into an index, 2 for the third clip. This must come after the last
    // push_back, as growing the vector would move the clips and leave an earlier pointer dangling.
    // An index also stays right if the controller is moved or copied.
    controller->default_ = static_cast<size_t>(found - controller->clips_.data());
    return controller;
}

std::unique_ptr<AnimationController> AnimationController::Load(Assets& assets, const std::string& name,
                                                               std::string& error) {
    auto file = assets.FindFile("animations", name, {".json"});
    // Leaves `error` empty, and Assets::Get then supplies its own "no animation named" message.
    if (!file) return nullptr;
    auto text = DataFile::ReadText(*file, error);
    if (!text) return nullptr;
    try {
        // A LoadError from either the JSON reading or the checks in Parse becomes a plain error
        // text, so a bad file yields null instead of an exception.
        return Parse(DataFile::ParseJson(*text, file->string()), assets, file->string());
    } catch (const LoadError& e) {
        error = e.what();
    }
    return nullptr;
}

const AnimationClip* AnimationController::Find(std::string_view clip) const {
    // Returns a pointer into clips_, valid as long as the controller lives, because clips_ no
    // longer changes once Parse is done.
    for (const AnimationClip& c : clips_)
        if (c.name == clip) return &c;
    return nullptr;
}

namespace {
// A controller that no scene names yet is still checked by --check.
[[maybe_unused]] const bool kChecked = DataCheck::AddRule([](World& world, std::vector<std::string>& problems) {
    for (const std::string& name : world.assets().List("animations", {".json"})) {
        std::string error;
        // Get remembers both results: a controller loaded earlier costs nothing more here, and one
        // that failed earlier reports the same stored reason.
        if (!world.assets().Get<AnimationController>(name, &error)) problems.push_back(error);
    }
});
}  // namespace

}  // namespace engine
