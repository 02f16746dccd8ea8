// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <concepts>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/scene/component_type.h"

namespace engine {

// Component types by data name and by C++ type. Types register once, from their source
// file, with STARWRAP_COMPONENT; a type may add bindable operations in a static
// Describe(ComponentType&).
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    bool Register(const char* name) {
        auto& type = Add(typeid(T), name, [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
        type.SetFrameHooks(FrameHooks::Of<T>());
        if constexpr (std::is_copy_assignable_v<T>)
            type.SetRenew([](Component& c, const Component& fresh) { static_cast<T&>(c) = static_cast<const T&>(fresh); });
        if constexpr (requires(ComponentType& t) { T::Describe(t); }) T::Describe(type);
        return true;
    }

    const ComponentType* Find(std::string_view name) const;
    // Types used from code but never registered (test fixtures) get a record on first use.
    const ComponentType& FindOrAdd(const std::type_index& type);
    std::vector<const ComponentType*> All() const;

private:
    ComponentType& Add(const std::type_index& type, const std::string& name,
                       std::function<std::unique_ptr<Component>()> create);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::map<std::type_index, ComponentType*> byType_;
};

}  // namespace engine

#define STARWRAP_COMPONENT_JOIN2(a, b) a##b
#define STARWRAP_COMPONENT_JOIN(a, b) STARWRAP_COMPONENT_JOIN2(a, b)
// Registers a component type under its unqualified name; use inside the type's namespace.
#define STARWRAP_COMPONENT(Type)                                                                  \
    [[maybe_unused]] static const bool STARWRAP_COMPONENT_JOIN(registered_, Type) =               \
        ::engine::ComponentRegistry::Instance().Register<Type>(#Type)
