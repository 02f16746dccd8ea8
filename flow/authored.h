// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/load_error.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"

// For the data check: calls `check(component, where)` on every component of type T that a
// template or a scene authors, `where` naming the file and the object. Files that do not load
// are left to the loading check itself.
template <class T, class Check>
void ForEachAuthored(engine::World& world, Check&& check) {
    for (auto& name : world.assets().List("templates", {".json"})) {
        engine::SceneObject* root = world.Template(name);
        if (!root) continue;
        world.ForEachIn(*root, [&](engine::SceneObject& o) {
            if (T* component = o.Get<T>()) check(*component, "templates/" + name + ".json " + o.Path());
        });
    }
    for (auto& name : world.assets().List("scenes", {".json"})) {
        std::vector<std::unique_ptr<engine::SceneObject>> roots;
        try {
            roots = engine::SceneLoader(world).LoadScene(name);
        } catch (const engine::LoadError&) {
            continue;
        }
        for (auto& root : roots)
            world.ForEachIn(*root, [&](engine::SceneObject& o) {
                if (T* component = o.Get<T>()) check(*component, "scenes/" + name + ".json " + o.Path());
            });
    }
}
