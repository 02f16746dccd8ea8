// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/world_record.h"
#include "engine/scene/component_type.h"

namespace Kite {

// A screen-wide object published in its world, read as its class's `instance(world)`: the
// class declares `static constexpr SingleInstance<Player, "Player.instance"> instance{};`.
// Users test for presence and skip their action when it is missing. The dump shows whether
// one is published.
template <class T, RecordName kName>
class SingleInstance {
public:
    T* operator()(const engine::World& world) const { return Record::Read(world).current; }

    // The latest to be published wins.
    void Publish(engine::World& world, T* self) const { Record::In(world).current = self; }
    // The first to be published stays until it is withdrawn.
    void PublishFirst(engine::World& world, T* self) const {
        T*& current = Record::In(world).current;
        if (!current) current = self;
    }
    // Only the published one clears the slot.
    void Withdraw(engine::World& world, const T* self) const {
        T*& current = Record::In(world).current;
        if (current == self) current = nullptr;
    }

private:
    struct Published {
        T* current = nullptr;
        nlohmann::json Dump() const { return current != nullptr; }
    };
    using Record = WorldRecord<Published, kName>;
};

// Publishes every component of type Self under each of its roles (`instance`, and the
// interfaces it serves) from just before its OnCreate to just before its OnDestroyed. Called
// from the type's Describe; `PublishFirstWhileAlive` keeps the first one created instead.
template <class Self, auto... roles>
void PublishWhileAlive(engine::ComponentType& type) {
    type.AroundLife([](engine::Component& c) { (roles.Publish(c.world(), static_cast<Self*>(&c)), ...); },
                    [](engine::Component& c) { (roles.Withdraw(c.world(), static_cast<Self*>(&c)), ...); });
}

template <class Self, auto... roles>
void PublishFirstWhileAlive(engine::ComponentType& type) {
    type.AroundLife([](engine::Component& c) { (roles.PublishFirst(c.world(), static_cast<Self*>(&c)), ...); },
                    [](engine::Component& c) { (roles.Withdraw(c.world(), static_cast<Self*>(&c)), ...); });
}

}  // namespace Kite
