// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scene/event.h"

#include "engine/platform/log.h"

namespace engine {
namespace {
// Turns calls authored in data into checked bindings and runs them when the event is raised. Load
// resolves the object, then the component on it, then the operation, and reads the argument as the
// kind that operation declares. Raise looks the component and operation up again by name, so a
// binding holds no pointer to either. The case numbers here follow the order of the alternatives
// in Argument.
ArgumentKind KindOfArgument(const Argument& a) {
    switch (a.index()) {
        case 1: return ArgumentKind::Bool;
        case 2: return ArgumentKind::Int;
        case 3: return ArgumentKind::Float;
        case 4: return ArgumentKind::String;
        case 5: return ArgumentKind::Object;
        default: return ArgumentKind::None;
    }
}

Argument ReadArgument(const nlohmann::json& v, ArgumentKind wanted, LoadContext& c) {
    switch (wanted) {
        // Fail throws, so this case does not run on into the next one.
        case ArgumentKind::None: c.Fail("this call takes no argument", v);
        case ArgumentKind::Bool:
            if (!v.is_boolean()) c.Fail("expected true or false", v);
            return v.get<bool>();
        case ArgumentKind::Int: {
            int value = 0;
            FieldTraits<int>::Load(v, value, c);
            return value;
        }
        case ArgumentKind::Float: return field_detail::ReadFloat(v, c);
        case ArgumentKind::String:
            if (!v.is_string()) c.Fail("expected a string", v);
            return v.get<std::string>();
        case ArgumentKind::Object: {
            Ref<SceneObject> target;
            FieldTraits<Ref<SceneObject>>::Load(v, target, c);
            return target;
        }
    }
    return {};
}
}  // namespace

void Event::Raise() const {
    for (const Binding& b : bindings) {
        SceneObject* target = b.object.get();
        // A binding whose object, component or operation is no longer found is skipped, and the
        // ones after it still run.
        if (!target) continue;
        Component* component = target->FindByTypeName(b.component);
        const Operation* op = component ? component->type().FindOperation(b.call) : nullptr;
        if (op) op->call(*component, b.argument);
    }
    for (auto& listener : listeners_) listener();
}

void FieldTraits<Binding>::Load(const nlohmann::json& v, Binding& f, LoadContext& c) {
    if (!v.is_object()) c.Fail("expected {\"object\", \"component\", \"call\"}", v);
    for (auto& [key, value] : v.items())
        if (key != "object" && key != "component" && key != "call" && key != "argument") {
            // The scope adds the key to the path, so the error points at the unknown field rather
            // than at the whole binding.
            LoadContext::Scope scope(c, key);
            c.Fail("unknown field \"" + key + "\"");
        }
    for (const char* key : {"object", "component", "call"})
        if (!v.contains(key)) c.Fail(std::string("a binding needs \"") + key + "\"");
    {
        LoadContext::Scope scope(c, "object");
        FieldTraits<Ref<SceneObject>>::Load(v["object"], f.object, c);
        // The component check below looks inside the object, so an empty reference must stop here.
        if (!f.object) c.Fail("a binding needs an object");
    }
    {
        LoadContext::Scope scope(c, "component");
        FieldTraits<std::string>::Load(v["component"], f.component, c);
        if (!f.object->FindByTypeName(f.component))
            c.Fail("object " + f.object->Path() + " has no component " + f.component, v["component"]);
    }
    const Operation* op = nullptr;
    {
        LoadContext::Scope scope(c, "call");
        FieldTraits<std::string>::Load(v["call"], f.call, c);
        // The component was found just above, or Fail would have thrown, so the lookup can be
        // followed without a null check.
        op = f.object->FindByTypeName(f.component)->type().FindOperation(f.call);
        if (!op) c.Fail(f.component + " offers no call \"" + f.call + "\"", v["call"]);
    }
    if (auto a = v.find("argument"); a != v.end()) {
        LoadContext::Scope scope(c, "argument");
        // The value is read as the kind the operation declares, because its call takes that very
        // alternative out of the variant and std::get throws on another. For an Int operation,
        // true is refused here and not when the event is raised.
        f.argument = ReadArgument(*a, op->argument, c);
    } else if (op->argument != ArgumentKind::None) {
        // No scope is open here, as there is no value to point at: the path in the error is that
        // of the binding itself.
        c.Fail(f.component + "." + f.call + " needs an argument: " + ArgumentKindName(op->argument));
    }
}

nlohmann::json FieldTraits<Binding>::Save(const Binding& f) {
    nlohmann::json out = {{"object", field_detail::SaveObject(f.object.get())}, {"component", f.component}, {"call", f.call}};
    switch (KindOfArgument(f.argument)) {
        // No key is written, since Load refuses an argument for an operation that takes none.
        case ArgumentKind::None: break;
        case ArgumentKind::Bool: out["argument"] = std::get<bool>(f.argument); break;
        case ArgumentKind::Int: out["argument"] = std::get<int>(f.argument); break;
        case ArgumentKind::Float: out["argument"] = std::get<float>(f.argument); break;
        case ArgumentKind::String: out["argument"] = std::get<std::string>(f.argument); break;
        case ArgumentKind::Object: out["argument"] = field_detail::SaveObject(std::get<Ref<SceneObject>>(f.argument).get()); break;
    }
    return out;
}

void FieldTraits<Binding>::Copy(const Binding& from, Binding& to, const CopyContext& c) {
    FieldTraits<Ref<SceneObject>>::Copy(from.object, to.object, c);
    to.component = from.component;
    to.call = from.call;
    // This copies an object argument still pointing at the original's target. The step below then
    // passes it through the copy context as was done for the bound object. The assignment must
    // come first: it gives the destination the same alternative, without which std::get would
    // throw.
    to.argument = from.argument;
    if (auto* target = std::get_if<Ref<SceneObject>>(&from.argument))
        FieldTraits<Ref<SceneObject>>::Copy(*target, std::get<Ref<SceneObject>>(to.argument), c);
}

}  // namespace engine
