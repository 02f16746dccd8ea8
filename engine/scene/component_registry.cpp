// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scene/component_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

namespace engine {
namespace {
// Keeps one record per component type, reachable by data name and by C++ type. Registered types
// carry a factory; types first met in code get a record without one, named from their demangled
// C++ name, and Find and All pass over those.
std::string Demangle(const char* mangled) {
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : mangled;
    // The demangler allocates its result with malloc, so it is freed here, after out has copied
    // it; free accepts null when demangling failed.
    std::free(plain);
    auto colon = out.rfind("::");
    return colon == std::string::npos ? out : out.substr(colon + 2);
}
}  // namespace

const char* ArgumentKindName(ArgumentKind kind) {
    switch (kind) {
        case ArgumentKind::None: return "no argument";
        case ArgumentKind::Bool: return "true or false";
        case ArgumentKind::Int: return "a whole number";
        case ArgumentKind::Float: return "a number";
        case ArgumentKind::String: return "a string";
        case ArgumentKind::Object: return "an object path";
    }
    return "?";
}

ComponentType::ComponentType(std::string name, std::function<std::unique_ptr<Component>()> create)
    : name_(std::move(name)), create_(std::move(create)) {
    // Numbers the types of the program, alike for every world.
    static size_t made = 0;
    number_ = made++;
}

std::unique_ptr<Component> ComponentType::Create() const { return create_ ? create_() : nullptr; }

const Operation* ComponentType::FindOperation(const std::string& name) const {
    auto it = operations_.find(name);
    return it == operations_.end() ? nullptr : &it->second;
}

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on the first call, so registrations that run during static initialisation work
    // whichever source file comes first.
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(const std::type_index& type, const std::string& name,
                                      std::function<std::unique_ptr<Component>()> create) {
    // Checked before byName_[name], which would otherwise create or reuse the slot and replace a
    // record others point to.
    if (byName_.count(name)) throw std::logic_error("component type registered twice: " + name);
    auto& slot = byName_[name];
    slot = std::make_unique<ComponentType>(name, std::move(create));
    // The map by name owns the record; this one only borrows it. The record sits behind a
    // unique_ptr, so its address holds as either map grows.
    byType_[type] = slot.get();
    return *slot;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() || !it->second->creatable() ? nullptr : it->second.get();
}

const ComponentType& ComponentRegistry::FindOrAdd(const std::type_index& type) {
    if (auto it = byType_.find(type); it != byType_.end()) return *it->second;
    std::string name = Demangle(type.name());
    while (byName_.count(name)) name += "'";
    return Add(type, name, nullptr);
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
    std::vector<const ComponentType*> out;
    for (auto& [name, type] : byName_)
        if (type->creatable()) out.push_back(type.get());
    return out;
}

}  // namespace engine
