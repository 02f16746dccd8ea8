// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scene/state_dump.h"

#include "engine/scene/component_type.h"
#include "engine/scene/field_visitors.h"
#include "engine/scene/state_records.h"
#include "engine/scene/world.h"

namespace engine {

// Turns a world into one JSON value by walking its objects and letting each component write its
// own fields through a visitor. Write gathers the objects through WriteObject, which can also be
// used for a single one, and adds the state held by the world itself.
nlohmann::json StateDump::WriteObject(const SceneObject& object) {
    // Position and rotation are world values, but scale is relative to the parent.
    Vec3 p = object.position(), s = object.relativeScale();
    nlohmann::json out = {{"path", object.Path()},        {"name", object.name()},
                          {"active", object.activated()}, {"activeInScene", object.activeInScene()},
                          {"position", {p.x, p.y, p.z}},   {"rotation", object.angle()},
                          {"scale", {s.x, s.y, s.z}}};
    if (object.survivesLoads()) out["survive"] = true;
    nlohmann::json components = nlohmann::json::array();
    for (auto& c : object.components()) {
        JsonFieldWriter writer;
        c->Visit(writer);
        nlohmann::json entry = {{"type", c->type().name()}, {"enabled", c->enabled()}};
        // Fields are merged last, so one called "type" or "enabled" would replace the value set
        // above.
        entry.update(writer.result());
        components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);
    return out;
}

nlohmann::json StateDump::Write(const World& world) {
    nlohmann::json objects = nlohmann::json::array();
    world.ForEachObject([&objects](SceneObject& o) { objects.push_back(WriteObject(o)); });
    return {{"frame", world.clock().frame},
            {"time", world.clock().seconds},
            {"scenes", world.loadedScenes()},
            {"objects", std::move(objects)},
            {"statics", StateRecords::Dump(world)},
            {"preferences", world.preferences().values()}};
}

}  // namespace engine
