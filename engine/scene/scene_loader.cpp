// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scene/scene_loader.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/data_file.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/count.h"
#include "engine/scene/field_visitors.h"
#include "engine/assets/load_error.h"
#include "engine/scene/world.h"

namespace engine {
namespace {
// Builds scenes and templates from JSON in two passes. BuildObject first makes the whole tree,
// reading names, flags and placement, and queues component data in pendingFields_ and "set" blocks
// in pendingOverrides_. ResolveFields then reads the queued data, so a field may refer to an
// object that stands later in the file. Queued entries point into document_, which must not change
// between the passes. The context's path follows the descent, so that a failure names its place in
// the data.
const std::set<std::string> kObjectKeys = {"name",  "template",   "active",   "survive", "position",
                                           "rotation", "scale", "components", "children", "set"};

}  // namespace

void SceneLoader::ReadDocument(const std::string& folder, const std::string& name) {
    context_.file = folder + "/" + name + ".json";
    context_.world = &world_;
    context_.assets = &world_.assets();
    context_.findObject = [this](const std::string& path) { return FindInFile(path); };
    context_.findTemplate = [this](const std::string& templateName) -> SceneObject* {
        // Checked first so that a missing template gives null, and the failure is then reported at
        // the field or object that names it.
        if (!world_.assets().FindFile("templates", templateName, {".json"})) return nullptr;
        return &world_.LoadTemplate(templateName);
    };
    auto file = world_.assets().FindFile(folder, name, {".json"});
    if (!file) throw LoadError(context_.file + ": no such file in the asset folders");
    // Until the file is found, errors carry the name that was asked for; from here on, the path it
    // was found at.
    context_.file = file->string();
    std::string error;
    auto text = DataFile::ReadText(*file, error);
    if (!text) throw LoadError(error);
    document_ = DataFile::ParseJson(*text, context_.file);
}

std::vector<std::unique_ptr<SceneObject>> SceneLoader::LoadScene(const std::string& name) {
    ReadDocument("scenes", name);
    if (!document_.is_object()) context_.Fail("a scene is an object with an \"objects\" list", document_);
    for (auto& [key, value] : document_.items())
        if (key != "objects") {
            LoadContext::Scope scope(context_, key);
            context_.Fail("unknown field \"" + key + "\"");
        }
    auto it = document_.find("objects");
    if (it == document_.end() || !it->is_array()) context_.Fail("a scene needs an \"objects\" list");
    std::vector<std::unique_ptr<SceneObject>> roots;
    LoadContext::Scope scope(context_, "objects");
    for (size_t i = 0; i < it->size(); ++i) {
        LoadContext::Scope item(context_, std::to_string(i));
        roots.push_back(BuildObject((*it)[i]));
        // Each root is listed before any field is read, so "/Ship" can be found from an object
        // above it in the list.
        fileRoots_.push_back(roots.back().get());
    }
    ResolveFields();
    return roots;
}

SceneObject& SceneLoader::LoadTemplate(const std::string& name) {
    ReadDocument("templates", name);
    // Must come before BuildObject, which would refuse "pool" as an unknown key.
    const int kept = TakeKeptCount();
    // A template that holds a copy of itself, directly or through others, would never end.
    if (!world_.templatesBuilding_.insert(name).second)
        context_.Fail("template \"" + name + "\" contains a copy of itself");
    std::unique_ptr<SceneObject> root;
    try {
        root = BuildObject(document_);
    } catch (...) {
        // Without this, a later attempt to load the template would be taken for a template that
        // contains itself.
        world_.templatesBuilding_.erase(name);
        throw;
    }
    // Taken out before the fields are read: from there on a reference back to this template is
    // allowed, as it finds the stored one.
    world_.templatesBuilding_.erase(name);
    // Set only now because BuildObject clears the name when the root is itself a copy of another
    // template.
    root->templateName_ = name;
    fileRoots_.push_back(root.get());
    // The object stays at its address when its owner moves into the map, so this reference remains
    // valid.
    SceneObject& stored = *root;
    // Stored before its fields are read, so templates may refer to each other.
    world_.templates_[name] = std::move(root);
    try {
        ResolveFields();
    } catch (...) {
        // A template whose fields failed to load must not stay where others could find and copy
        // it.
        world_.templates_.erase(name);
        throw;
    }
    // Comes last, so no copy is kept of a template whose fields are not yet read.
    world_.KeepCopies(stored, static_cast<size_t>(kept));
    return stored;
}

int SceneLoader::TakeKeptCount() {
    Count<kMostKeptCopies> kept;
    // Left for BuildObject to report, which fails on anything but an object.
    if (!document_.is_object()) return 0;
    if (auto k = document_.find("pool"); k != document_.end()) {
        LoadContext::Scope scope(context_, "pool");
        FieldTraits<Count<kMostKeptCopies>>::Load(*k, kept, context_);
        // Erased while nothing points into the document yet; after BuildObject the queued entries
        // would be at risk.
        document_.erase(k);
    }
    return kept;
}

// Makes one object and, through its children, the tree below it. An object starts either as a copy
// of a template or empty with a name; the remaining keys are then applied on top, so components
// and children listed beside "template" are added to those the copy brought along.
std::unique_ptr<SceneObject> SceneLoader::BuildObject(const nlohmann::json& data) {
    if (!data.is_object()) context_.Fail("expected an object", data);
    for (auto& [key, value] : data.items())
        if (!kObjectKeys.count(key)) {
            LoadContext::Scope scope(context_, key);
            context_.Fail("unknown field \"" + key + "\"");
        }
    std::unique_ptr<SceneObject> object;
    if (auto t = data.find("template"); t != data.end()) {
        LoadContext::Scope scope(context_, "template");
        if (!t->is_string()) context_.Fail("expected a template name", *t);
        SceneObject* original = context_.findTemplate(t->get<std::string>());
        if (!original) context_.Fail("unknown template", *t);
        object = world_.CopyDetached(*original);
        // With the name left on it, SaveObject would write a reference to this copy as the
        // template instead of as a path.
        object->templateName_.clear();
    } else {
        auto n = data.find("name");
        if (n == data.end() || !n->is_string() || n->get<std::string>().empty())
            context_.Fail("an object needs a \"name\" (or a \"template\")");
        object = std::make_unique<SceneObject>(world_, n->get<std::string>());
    }
    // A template's copy may go without a name and keep its own, but a name that is given must not
    // be empty.
    if (auto n = data.find("name"); n != data.end()) {
        LoadContext::Scope scope(context_, "name");
        if (!n->is_string() || n->get<std::string>().empty()) context_.Fail("expected a name", *n);
        object->SetName(n->get<std::string>());
    }
    if (auto a = data.find("active"); a != data.end()) {
        LoadContext::Scope scope(context_, "active");
        if (!a->is_boolean()) context_.Fail("expected true or false", *a);
        object->active_ = a->get<bool>();
    }
    if (auto s = data.find("survive"); s != data.end()) {
        LoadContext::Scope scope(context_, "survive");
        if (!s->is_boolean()) context_.Fail("expected true or false", *s);
        object->survivesLoads_ = s->get<bool>();
    }
    ReadPlacement(data, *object);
    if (auto c = data.find("components"); c != data.end()) {
        LoadContext::Scope scope(context_, "components");
        BuildComponents(*c, *object);
    }
    if (auto c = data.find("children"); c != data.end()) {
        LoadContext::Scope scope(context_, "children");
        if (!c->is_array()) context_.Fail("expected a list of objects", *c);
        for (size_t i = 0; i < c->size(); ++i) {
            LoadContext::Scope item(context_, std::to_string(i));
            // The child is complete, with its own children, before it is attached.
            object->AttachChild(BuildObject((*c)[i]));
        }
    }
    if (auto s = data.find("set"); s != data.end()) {
        LoadContext::Scope scope(context_, "set");
        if (!data.contains("template")) context_.Fail("\"set\" changes fields of a template's copy; this object has no template");
        if (!s->is_object()) context_.Fail("expected {\"Type\" or \"child/path:Type\": {fields}}", *s);
        // The path is stored by value because the scopes that built it are gone by the time the
        // override is applied. Children are built before this point, so a child's "set" is queued
        // ahead of its parent's; where both change the same field, the parent's is applied later
        // and wins.
        pendingOverrides_.push_back({object.get(), &*s, context_.path});
    }
    return object;
}

void SceneLoader::ReadPlacement(const nlohmann::json& data, SceneObject& object) {
    // A key that is absent leaves the object's value alone, so a template's copy keeps the
    // template's placement.
    if (auto p = data.find("position"); p != data.end()) {
        LoadContext::Scope scope(context_, "position");
        FieldTraits<Vec3>::Load(*p, object.relativePosition_, context_);
    }
    if (auto r = data.find("rotation"); r != data.end()) {
        LoadContext::Scope scope(context_, "rotation");
        // A single number turns the object about Z, the usual case in a flat scene; an array gives
        // an angle for each axis.
        if (r->is_number()) {
            object.relativeRotation_ = Quat::AboutZ(field_detail::ReadFloat(*r, context_));
        } else {
            Vec3 euler;
            FieldTraits<Vec3>::Load(*r, euler, context_);
            object.relativeRotation_ = Quat::FromAngles(euler);
        }
    }
    if (auto s = data.find("scale"); s != data.end()) {
        LoadContext::Scope scope(context_, "scale");
        if (s->is_number()) {
            float k = field_detail::ReadFloat(*s, context_);
            // One number scales all axes alike: 2 becomes {2, 2, 2}.
            object.relativeScale_ = {k, k, k};
        } else {
            FieldTraits<Vec3>::Load(*s, object.relativeScale_, context_);
            // A Vec3 given two numbers gets z = 0, which as a scale would flatten the object. So
            // [2, 3] is read as {2, 3, 0} and then mended to {2, 3, 1}.
            if (s->size() == 2) object.relativeScale_.z = 1;
        }
    }
}

void SceneLoader::BuildComponents(const nlohmann::json& list, SceneObject& object) {
    if (!list.is_array()) context_.Fail("expected a list of components", list);
    for (size_t i = 0; i < list.size(); ++i) {
        LoadContext::Scope item(context_, std::to_string(i));
        const auto& data = list[i];
        if (!data.is_object() || !data.contains("type") || !data["type"].is_string())
            context_.Fail("a component is an object with a \"type\"", data);
        auto typeName = data["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
        if (!type) {
            LoadContext::Scope scope(context_, "type");
            context_.Fail("unknown component type \"" + typeName + "\"");
        }
        auto component = type->Create();
        component->owner_ = &object;
        component->type_ = type;
        if (auto e = data.find("enabled"); e != data.end()) {
            LoadContext::Scope scope(context_, "enabled");
            if (!e->is_boolean()) context_.Fail("expected true or false", *e);
            component->enabled_ = e->get<bool>();
        }
        // Both pointers outlast this loop: `data` is an element of the document, and the component
        // stays at its address when its owner moves into the list below.
        pendingFields_.push_back({component.get(), &data, context_.path});
        object.components_.push_back(std::move(component));
    }
}

// The second pass: all objects of the file exist by now. Component fields come first and overrides
// after, so a "set" also prevails over fields given under "components" on the same copy.
void SceneLoader::ResolveFields() {
    for (auto& pending : pendingFields_) {
        // The scopes of the first pass have ended, so the stored path is put back for error
        // messages.
        context_.path = pending.path;
        JsonFieldReader reader(*pending.data, context_);
        pending.component->Visit(reader);
        // BuildComponents has already read these two keys, and no Visit is expected to take them.
        reader.RejectUnknown({"type", "enabled"});
    }
    for (auto& pending : pendingOverrides_) ApplyOverride(pending);
    context_.path.clear();
}

void SceneLoader::ApplyOverride(const PendingOverride& pending) {
    for (auto& [key, fields] : pending.data->items()) {
        // Each key starts again from the place of its "set" block.
        context_.path = pending.path;
        LoadContext::Scope scope(context_, key);
        // The type is what follows the last colon: "Gun/Barrel:Shooter" means the Shooter on the
        // child Gun/Barrel, and "Shooter" alone means the one on the copy itself. A child's name
        // may therefore contain a colon.
        auto colon = key.rfind(':');
        std::string childPath = colon == std::string::npos ? "" : key.substr(0, colon);
        std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
        SceneObject* target = childPath.empty() ? pending.object : pending.object->Find(childPath);
        if (!target) context_.Fail("the template's copy has no child \"" + childPath + "\"");
        Component* component = target->FindByTypeName(typeName);
        if (!component) context_.Fail("no component " + typeName + " on " + target->name());
        if (!fields.is_object()) context_.Fail("expected an object of fields", fields);
        JsonFieldReader reader(fields, context_);
        // Only the fields named here change; the others keep the values copied from the template.
        component->Visit(reader);
        reader.RejectUnknown();
    }
}

// Looks only among the roots read from this file, and only for paths that start with a slash. For
// "/Ship/Nose" the second slash is at index 5, so the root is "Ship" and "Nose" is looked up below
// it.
SceneObject* SceneLoader::FindInFile(const std::string& path) const {
    if (path.empty() || path[0] != '/') return nullptr;
    auto slash = path.find('/', 1);
    std::string rootName = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    for (SceneObject* root : fileRoots_) {
        if (root->name() != rootName) continue;
        if (slash == std::string::npos) return root;
        // Roots may share a name, so when this one has no such child the search goes on to the
        // next. A path with no child part gets the first root of that name.
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
