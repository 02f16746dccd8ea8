// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace Kite {

// Pulls further scenes in when its scene starts: each loads once the one before it has,
// replacing or adding to what is there, and after every load the named objects are kept
// alive across later loads. The chain is run by a keeper object that outlives the loads,
// so a replacing load that removes the blender's own scene does not cut it short.
class SceneBlender : public engine::Component {
public:
    engine::LoadMode loadSceneMode = engine::LoadMode::Replace;
    std::vector<std::string> scenes;
    std::vector<std::string> dontDestroyOnLoad;

    void Visit(engine::Fields& f) override;
    void OnFirstFrame() override;
    void OnSceneLoaded(const std::string& scene) override;

    // The name of the object that runs a chain.
    static constexpr const char* KEEPER = "Scene Blender";

private:
    void _LoadScenes();
    void _OnSceneLoaded();
    void _LoadCurrent();
    void _Unsubscribe();

    int _loaderIndex = 0;
    bool _subscribed = false;
};

}  // namespace Kite

template <>
struct engine::EnumRange<engine::LoadMode> {
    static constexpr int low = 0, high = 1;
};
