// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/field_context.h"
#include "engine/scene/scene_object.h"

namespace engine {

class World;

// Builds object trees from scene and template files (format: docs/data-format.md). A tree is
// built completely, every field resolved, before anyone sees it; any error throws LoadError
// naming the file, the JSON path and the bad value.
class SceneLoader {
public:
    explicit SceneLoader(World& world) : world_(world) {}

    // The roots of assets/scenes/NAME.json, built but not yet part of the scene.
    std::vector<std::unique_ptr<SceneObject>> LoadScene(const std::string& name);
    // Loads assets/templates/NAME.json into the world's stored templates.
    SceneObject& LoadTemplate(const std::string& name);

private:
    struct PendingFields {
        Component* component;
        const nlohmann::json* data;
        std::string path;
    };
    struct PendingOverride {
        SceneObject* object;
        const nlohmann::json* data;
        std::string path;
    };

    void ReadDocument(const std::string& folder, const std::string& name);
    // A template's "pool": how many copies of it are made at once and kept for play. Taken
    // out of the document, as it belongs to the file, not to its root object.
    int TakeKeptCount();
    std::unique_ptr<SceneObject> BuildObject(const nlohmann::json& data);
    void ReadPlacement(const nlohmann::json& data, SceneObject& object);
    void BuildComponents(const nlohmann::json& list, SceneObject& object);
    void ResolveFields();
    void ApplyOverride(const PendingOverride& pending);
    SceneObject* FindInFile(const std::string& path) const;

    World& world_;
    nlohmann::json document_;
    LoadContext context_;
    std::vector<SceneObject*> fileRoots_;
    std::vector<PendingFields> pendingFields_;
    std::vector<PendingOverride> pendingOverrides_;
};

}  // namespace engine
