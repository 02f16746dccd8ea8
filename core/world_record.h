// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <algorithm>
#include <cstddef>

#include <nlohmann/json.hpp>

#include "engine/scene/state_records.h"
#include "engine/scene/world.h"

namespace Kite {

// A record's name written as a template argument: `WorldRecord<bool, "GameBehaviour.paused">`.
template <size_t N>
struct RecordName {
    constexpr RecordName(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N];
};

// One piece of game state kept per world (a flag, a counter, a list), made on first use and
// shown in the state dump under its name: a world that has not made it shows the value it
// starts with (T{}, or `start...`). A value type with a `Dump()` says how it shows.
template <class T, RecordName kName, auto... start>
class WorldRecord {
public:
    static T& In(engine::World& world) {
        static_cast<void>(&named_);
        return world.Slot<Holder>().value;
    }
    // The value as a world holds it now, or as it starts when the world has not made it.
    static const T& Read(const engine::World& world) {
        static const Holder kStart;
        const Holder* holder = world.FindSlot<Holder>();
        return holder ? holder->value : kStart.value;
    }

private:
    struct Holder {
        T value{start...};
    };
    static nlohmann::json Dump(const engine::World& world) {
        const T& value = Read(world);
        if constexpr (requires { value.Dump(); }) return value.Dump();
        else return nlohmann::json(value);
    }
    inline static const bool named_ = engine::StateRecords::Add(kName.text, Dump);
};

}  // namespace Kite
