// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/asset.h"
#include "engine/scene/asset_field.h"
#include "engine/render/sprite.h"

namespace engine {

class Assets;

// One named run of sprites shown at a steady rate.
struct AnimationClip {
    std::string name;
    std::vector<const Sprite*> frames;  // never empty
    double frameRate = 0;               // frames per second, above 0
    bool loop = true;
    // Played when a non-looping clip has shown its last frame for its full time; empty holds
    // the last frame.
    std::string next;

    double duration() const { return static_cast<double>(frames.size()) / frameRate; }
};

// A set of clips an Animator plays, from assets/animations/NAME.json (format in
// docs/animation.md). Everything is checked when it loads, sprites included, so a controller
// that exists is always playable.
class AnimationController final : public Asset {
public:
    static constexpr const char* kAssetKind = "animation";
    static std::unique_ptr<AnimationController> Load(Assets& assets, const std::string& name, std::string& error);
    // The same from a document already read; `file` names it in errors. Throws LoadError.
    static std::unique_ptr<AnimationController> Parse(const nlohmann::json& document, Assets& assets,
                                                      const std::string& file);

    const AnimationClip* Find(std::string_view clip) const;
    const AnimationClip& defaultClip() const { return clips_[default_]; }
    // In name order.
    const std::vector<AnimationClip>& clips() const { return clips_; }

private:
    std::vector<AnimationClip> clips_;
    size_t default_ = 0;
};

}  // namespace engine
