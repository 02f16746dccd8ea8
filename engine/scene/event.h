#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component_type.h"
#include "engine/scene/fields.h"

namespace engine {

// A call bound in data: {"object": "/Canvas/Pause", "component": "PauseUI", "call": "PauseGame",
// "argument": 3}. Checked when loaded: the object must carry the component and the
// component must offer the call with that kind of argument.
struct Binding {
    Ref<SceneObject> object;
    std::string component;
    std::string call;
    Argument argument;
};

// An interface event (a click, a press): the bound calls in data order, then listeners
// added by code.
class Event {
public:
    std::vector<Binding> bindings;

    void Raise() const;
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void ClearListeners() { listeners_.clear(); }
    // Something would run when raised.
    bool bound() const { return !bindings.empty() || !listeners_.empty(); }

private:
    std::vector<std::function<void()>> listeners_;
};

template <>
struct FieldTraits<Binding> {
    static void Load(const nlohmann::json& v, Binding& f, LoadContext& c);
    static nlohmann::json Save(const Binding& f);
    static void Copy(const Binding& from, Binding& to, const CopyContext& c);
};

template <>
struct FieldTraits<Event> {
    static void Load(const nlohmann::json& v, Event& f, LoadContext& c) {
        FieldTraits<std::vector<Binding>>::Load(v, f.bindings, c);
    }
    static nlohmann::json Save(const Event& f) { return FieldTraits<std::vector<Binding>>::Save(f.bindings); }
    static void Copy(const Event& from, Event& to, const CopyContext& c) {
        FieldTraits<std::vector<Binding>>::Copy(from.bindings, to.bindings, c);
    }
};

}  // namespace engine
