// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/field_setter.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/platform/bounded_json.h"
#include "engine/scene/field_visitors.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace app {
namespace {
// Records inside records: the deepest authored field is three names down.
constexpr long kMostFieldNames = 16;
}  // namespace

// Changes one field of one component by way of the scene's own JSON reader. The text is split into
// object path, type name, field names and value, the first two find the component, and the value
// is wrapped in an object per field name for the component's Visit to read. Each check relies on
// Fail throwing, since the code after it uses what was checked.
void FieldSetter::Apply(engine::World& world, const std::string& assignment) {
    engine::LoadContext context;
    context.file = "--set " + engine::BoundedJson::Excerpt(assignment, 200);
    context.world = &world;
    context.assets = &world.assets();
    context.findObject = [&world](const std::string& path) { return world.FindPath(path); };
    context.findTemplate = [&world](const std::string& name) { return world.Template(name); };
    size_t equals = assignment.find('=');
    // Searching backwards from '=' leaves colons in the JSON value alone and lets the object path
    // contain some.
    size_t colon = assignment.rfind(':', equals);
    // The first dot after the colon ends the type name. In "/Ship:Player=1.5" it lies beyond '=',
    // so the text is refused as having no field.
    size_t dot = colon == std::string::npos ? std::string::npos : assignment.find('.', colon);
    if (equals == std::string::npos || colon == std::string::npos || dot == std::string::npos || dot > equals)
        context.Fail("expected OBJECT:Type.field=JSON, as in \"/Ship:Player.collisionData.invincible=true\"");
    std::string path = assignment.substr(0, colon), type = assignment.substr(colon + 1, dot - colon - 1);
    engine::SceneObject* target = world.FindPath(path);
    if (!target) context.Fail("no object at \"" + engine::BoundedJson::Excerpt(path) + "\"");
    engine::Component* component = target->FindByTypeName(type);
    if (!component)
        context.Fail("no component " + engine::BoundedJson::Excerpt(type) + " on " +
                     engine::BoundedJson::Excerpt(path));
    std::string fields = assignment.substr(dot + 1, equals - dot - 1);
    if (fields.empty() || fields.back() == '.' || fields.find("..") != std::string::npos)
        context.Fail("\"" + engine::BoundedJson::Excerpt(fields) + "\" is no field name");
    // Names are one more than dots: 15 dots make 16 names and pass, 16 dots are refused.
    if (std::count(fields.begin(), fields.end(), '.') >= kMostFieldNames)
        context.Fail("\"" + engine::BoundedJson::Excerpt(fields) + "\" reaches deeper than the " +
                     std::to_string(kMostFieldNames) + " field names a path may have");
    engine::BoundedJson::Error error;
    nlohmann::json value = engine::BoundedJson::Parse(std::string_view(assignment).substr(equals + 1), error);
    if (value.is_discarded())
        context.Fail("the value after '=' is no JSON (a text needs its quotes): " + error.message);
    // Innermost key first: "a.b=v" becomes {"a": {"b": v}}.
    for (size_t end = fields.size(); end != std::string::npos && end > 0;) {
        // For "a.b" the first round takes "b" and sets end to 1, the second finds no dot, takes
        // "a" and ends the loop.
        size_t start = fields.rfind('.', end - 1);
        size_t from = start == std::string::npos ? 0 : start + 1;
        value = nlohmann::json{{fields.substr(from, end - from), std::move(value)}};
        end = start;
    }
    engine::JsonFieldReader reader(value, context);
    component->Visit(reader);
    // Comes after Visit, when the reader has met the component's fields, so a misspelt name is an
    // error and not silently ignored.
    reader.RejectUnknown();
}

}  // namespace app
