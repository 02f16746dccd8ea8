// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "engine/scene/fields.h"

namespace engine {

// A whole number from 0 to kMost, for an authored size that becomes memory (copies made at
// load, pool sizes): a file asking for more is refused as it loads, the limit named, before
// anything is made.
template <int kMost>
struct Count {
    static constexpr int kLargest = kMost;
    int value = 0;
    constexpr Count(int v = 0) : value(v) {}
    constexpr operator int() const { return value; }
};

template <int kMost>
struct FieldTraits<Count<kMost>> {
    static void Load(const nlohmann::json& v, Count<kMost>& f, LoadContext& c) {
        if (!v.is_number_integer() || v.get<int64_t>() < 0 ||
            (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(kMost) : v.get<int64_t>() > kMost))
            field_detail::WrongType(c, ("a whole number from 0 to " + std::to_string(kMost)).c_str(), v);
        f.value = v.get<int>();
    }
    static nlohmann::json Save(const Count<kMost>& f) { return f.value; }
    static void Copy(const Count<kMost>& from, Count<kMost>& to, const CopyContext&) { to = from; }
};

}  // namespace engine
