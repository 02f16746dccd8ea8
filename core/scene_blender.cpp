// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scene_blender.h"

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_object.h"

namespace Kite {

// Loads a list of scenes one after another. The component found in the scene only starts the
// chain: it copies its settings to a second one on an object that survives loads, and that copy
// advances by one each time a load is reported, until the list ends or a load is refused.
STARWRAP_COMPONENT(SceneBlender);

void SceneBlender::Visit(engine::Fields& f) {
    f("loadSceneMode", loadSceneMode)("scenes", scenes)("dontDestroyOnLoad", dontDestroyOnLoad);
    f.Runtime("_loaderIndex", _loaderIndex).Runtime("_subscribed", _subscribed);
}

void SceneBlender::OnFirstFrame() {
    // The running copy is already subscribed, so its own first frame does not start another chain.
    if (!_subscribed && !scenes.empty()) _LoadScenes();
}

void SceneBlender::OnSceneLoaded(const std::string&) {
    if (_subscribed) _OnSceneLoaded();
}

void SceneBlender::_LoadScenes() {
    engine::SceneObject& keeper = world().CreateObject(KEEPER);
    keeper.SetSurvivesLoads(true);
    auto& chain = keeper.Add<SceneBlender>();
    chain.loadSceneMode = loadSceneMode;
    chain.scenes = scenes;
    chain.dontDestroyOnLoad = dontDestroyOnLoad;
    // The flag and index must be set before the first load, which reads the index and whose report
    // is ignored without the flag.
    chain._subscribed = true;
    chain._loaderIndex = 0;
    chain._LoadCurrent();
}

void SceneBlender::_OnSceneLoaded() {
    ++_loaderIndex;
    for (const std::string& name : dontDestroyOnLoad)
        if (engine::SceneObject* kept = world().FindActive(name)) kept->SetSurvivesLoads(true);
    // With two scenes, the first report moves the index to 1 and loads the second; the next moves
    // it to 2 and ends the chain.
    if (_loaderIndex < static_cast<int>(scenes.size())) _LoadCurrent();
    else _Unsubscribe();
}

// A scene that does not exist never reports back, so waiting for it would never end.
void SceneBlender::_LoadCurrent() {
    if (!world().LoadScene(scenes[static_cast<size_t>(_loaderIndex)], loadSceneMode)) _Unsubscribe();
}

void SceneBlender::_Unsubscribe() {
    // Clearing the flag makes the copy ignore any further load report that still reaches it.
    _subscribed = false;
    world().Destroy(&object());
}

}  // namespace Kite
