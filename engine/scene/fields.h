// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/scene/field_context.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {

// The operations one C++ field type supports: read from data, write to the dump, copy
// into a copied tree. One instance per type, made by KindOf<T>().
class FieldKind {
public:
    virtual ~FieldKind() = default;
    // The field must be of exactly the type the kind was made for: the pointer is cast with no
    // check.
    virtual void Load(const nlohmann::json& value, void* field, LoadContext& context) const = 0;
    virtual nlohmann::json Save(const void* field) const = 0;
    virtual void Copy(const void* from, void* to, const CopyContext& context) const = 0;
};

// What a designer may write in a data file, or what the component keeps while it runs.
enum class FieldUse { Authored, Runtime };

// A component's or record's fields are described once, in Visit(Fields&), and that one
// description serves loading, copying and the dump. `f("speed", speed)` is authored;
// `f.Runtime("timer", timer)` is running state: copied and dumped (marked), never loaded.
class Fields {
public:
    virtual ~Fields() = default;

    // The name is also the JSON key. Returns the visitor itself, so calls can be chained:
    // f("speed", speed)("health", health).
    template <class T>
    Fields& operator()(const char* name, T& value);
    template <class T>
    Fields& Runtime(const char* name, T& value);

    // The one call a visitor has to implement. The type is lost in the void pointer, and `kind`
    // carries what is needed to get it back.
    virtual void Field(const char* name, void* value, const FieldKind& kind, FieldUse use) = 0;
};

// Per-type behaviour. Specialise for new field types (assets, events) next to the type.
template <class T, class Enable = void>
struct FieldTraits;

// Declared here for the operators below; the body comes last in the file because it needs
// TraitsKind.
template <class T>
const FieldKind& KindOf();

template <class T>
Fields& Fields::operator()(const char* name, T& value) {
    Field(name, &value, KindOf<T>(), FieldUse::Authored);
    return *this;
}

template <class T>
Fields& Fields::Runtime(const char* name, T& value) {
    Field(name, &value, KindOf<T>(), FieldUse::Runtime);
    return *this;
}

// Components have a Visit of this form too, so anything derived from Object is shut out: it is an
// object with an identity, to be referred to through Ref, not a value to load or copy in place.
template <class T>
concept Record = requires(T& t, Fields& f) { t.Visit(f); } && !std::derived_from<T, Object>;

namespace field_detail {
// Callers go on to use the value straight after their check, which relies on LoadContext::Fail
// never returning.
[[noreturn]] void WrongType(LoadContext& context, const char* expected, const nlohmann::json& value);
float ReadFloat(const nlohmann::json& value, LoadContext& context);
SceneObject* ReadObject(const nlohmann::json& value, LoadContext& context);
nlohmann::json SaveObject(const SceneObject* target);
// The record functions take the visit as a std::function, so this header needs none of the reader,
// writer or copier classes.
void LoadRecord(const nlohmann::json& value, LoadContext& context, const std::function<void(Fields&)>& visit);
nlohmann::json SaveRecord(const std::function<void(Fields&)>& visit);
void CopyRecord(const std::function<void(Fields&)>& visitFrom, const std::function<void(Fields&)>& visitTo,
                const CopyContext& context);
}  // namespace field_detail

template <>
struct FieldTraits<bool> {
    static void Load(const nlohmann::json& v, bool& f, LoadContext& c) {
        // Numbers are not taken for truth values: 0 and 1 fail here.
        if (!v.is_boolean()) field_detail::WrongType(c, "true or false", v);
        f = v.get<bool>();
    }
    static nlohmann::json Save(const bool& f) { return f; }
    static void Copy(const bool& from, bool& to, const CopyContext&) { to = from; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Load(const nlohmann::json& v, T& f, LoadContext& c) {
        // A number written with a fraction part is stored as floating point, so 3.0 fails even
        // though its value is whole.
        if (!v.is_number_integer()) field_detail::WrongType(c, "a whole number", v);
        // The parser stores non-negative whole numbers as unsigned and negative ones as signed,
        // and each is compared in its own type so that neither wraps. For a uint8_t field, 300
        // takes the first branch and fails against 255, while -1 takes the second and fails
        // against 0.
        bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                                           : v.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                                                 v.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max());
        if (!fits) field_detail::WrongType(c, "a whole number that fits the field", v);
        f = v.get<T>();
    }
    static nlohmann::json Save(const T& f) { return f; }
    static void Copy(const T& from, T& to, const CopyContext&) { to = from; }
};

// The values an enum field may take, authored as whole numbers. Specialise it beside every
// enum that a Visit names: { static constexpr int low = 0, high = 4; }.
template <class T>
struct EnumRange;

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Load(const nlohmann::json& v, T& f, LoadContext& c) {
        // EnumRange has no general definition, so an enum without its own range does not compile
        // here.
        constexpr int low = EnumRange<T>::low, high = EnumRange<T>::high;
        // With low 0 and high 4, a 5 fails with "a whole number from 0 to 4". The temporary string
        // lives until the call ends, so its c_str() stays valid for the message.
        if (!v.is_number_integer() || v.get<int64_t>() < low || v.get<int64_t>() > high)
            field_detail::WrongType(
                c, ("a whole number from " + std::to_string(low) + " to " + std::to_string(high)).c_str(), v);
        f = static_cast<T>(v.get<int>());
    }
    static nlohmann::json Save(const T& f) { return static_cast<int>(f); }
    static void Copy(const T& from, T& to, const CopyContext&) { to = from; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    // A double field goes through ReadFloat as well, so it has a float's range and precision when
    // loaded.
    static void Load(const nlohmann::json& v, T& f, LoadContext& c) { f = static_cast<T>(field_detail::ReadFloat(v, c)); }
    static nlohmann::json Save(const T& f) { return f; }
    static void Copy(const T& from, T& to, const CopyContext&) { to = from; }
};

template <>
struct FieldTraits<std::string> {
    static void Load(const nlohmann::json& v, std::string& f, LoadContext& c) {
        if (!v.is_string()) field_detail::WrongType(c, "a string", v);
        f = v.get<std::string>();
    }
    static nlohmann::json Save(const std::string& f) { return f; }
    static void Copy(const std::string& from, std::string& to, const CopyContext&) { to = from; }
};

// Vectors and colours are arrays; a two-component vector may be given for a Vec3 (z = 0)
// and a three-component colour gets alpha 1.
template <class T>
    requires std::same_as<T, Vec2> || std::same_as<T, Vec3> || std::same_as<T, Color>
struct FieldTraits<T> {
    static constexpr size_t kSize = std::is_same_v<T, Vec2> ? 2 : (std::is_same_v<T, Vec3> ? 3 : 4);
    static float* Data(T& f) { return &f.x; }
    static void Load(const nlohmann::json& v, T& f, LoadContext& c) {
        // The fewest elements accepted; kSize is the most. Only Vec3 and Color leave room between
        // the two.
        size_t least = std::is_same_v<T, Vec2> ? 2 : (std::is_same_v<T, Vec3> ? 2 : 3);
        if (!v.is_array() || v.size() < least || v.size() > kSize)
            field_detail::WrongType(c, kSize == 2 ? "[x, y]" : (kSize == 3 ? "[x, y, z]" : "[r, g, b, a]"), v);
        // Elements the data leaves out keep these values: [5, 6] read as a Vec3 gives z = 0, and
        // [1, 0, 0] read as a Color gives alpha 1. The fourth value is used by Color alone.
        float values[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            // Adds the index to the context's path, so a failure names the element at fault.
            LoadContext::Scope scope(c, std::to_string(i));
            values[i] = field_detail::ReadFloat(v[i], c);
        }
        // Assigned only once every element has been read, so a bad element leaves the field as it
        // was.
        if constexpr (std::is_same_v<T, Vec2>) f = {values[0], values[1]};
        if constexpr (std::is_same_v<T, Vec3>) f = {values[0], values[1], values[2]};
        if constexpr (std::is_same_v<T, Color>) f = {values[0], values[1], values[2], values[3]};
    }
    static nlohmann::json Save(const T& f) {
        if constexpr (std::is_same_v<T, Vec2>) return {f.x, f.y};
        if constexpr (std::is_same_v<T, Vec3>) return {f.x, f.y, f.z};
        if constexpr (std::is_same_v<T, Color>) return {f.r, f.g, f.b, f.a};
    }
    static void Copy(const T& from, T& to, const CopyContext&) { to = from; }
};

// References to objects or components are object paths ("/Ship/Nose") or template names
// ({"template": "Player Bullet"}); a component ref names the object that carries it.
template <class T>
struct FieldTraits<Ref<T>> {
    static void Load(const nlohmann::json& v, Ref<T>& f, LoadContext& c) {
        SceneObject* target = field_detail::ReadObject(v, c);
        if (!target) {
            f = nullptr;
            return;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            f = target;
        } else {
            // The data names only the carrying object, and T picks the component on it. An object
            // without one is an error, not a null ref, so a wrong path shows at load.
            T* component = target->Get<T>();
            if (!component) c.Fail("object " + target->Path() + " has no component of the required type", v);
            f = component;
        }
    }
    static nlohmann::json Save(const Ref<T>& f) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return field_detail::SaveObject(f.get());
        } else {
            // Writes the carrier's path or template name; which component was meant is not
            // recorded, since loading finds it by type.
            return field_detail::SaveObject(f ? &f->object() : nullptr);
        }
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, const CopyContext& c) {
        // A ref whose target has been destroyed, or handed out again in a later life, reads null
        // here and is copied as null.
        T* target = from.get();
        // The cast relies on Remap answering with an object of the same type as the one it was
        // given.
        to = target ? static_cast<T*>(c.Remap(target)) : nullptr;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Load(const nlohmann::json& v, std::vector<T>& f, LoadContext& c) {
        if (!v.is_array()) field_detail::WrongType(c, "a list", v);
        // Cleared before resizing so that each element starts as a new T. With resize alone, a
        // record that leaves out a field would keep the value of whatever stood at that index
        // before.
        f.clear();
        f.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            LoadContext::Scope scope(c, std::to_string(i));
            FieldTraits<T>::Load(v[i], f[i], c);
        }
    }
    static nlohmann::json Save(const std::vector<T>& f) {
        // Starts as an array so that an empty vector is written as [] and not as null, which Load
        // would refuse.
        nlohmann::json out = nlohmann::json::array();
        for (const T& item : f) out.push_back(FieldTraits<T>::Save(item));
        return out;
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CopyContext& c) {
        // Cleared for the same reason as in Load: members that a record's Visit does not name are
        // not copied, so they must hold a new record's values.
        to.clear();
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldTraits<T>::Copy(from[i], to[i], c);
    }
};

// Plain records with their own Visit are JSON objects.
template <Record T>
struct FieldTraits<T> {
    static void Load(const nlohmann::json& v, T& f, LoadContext& c) {
        // The visit runs before LoadRecord returns, so capturing the field by reference is enough.
        field_detail::LoadRecord(v, c, [&f](Fields& fields) { f.Visit(fields); });
    }
    static nlohmann::json Save(const T& f) {
        // Visit is not const because the same description serves loading, which writes through it.
        // The writer used here only reads the fields.
        T& record = const_cast<T&>(f);
        return field_detail::SaveRecord([&record](Fields& fields) { record.Visit(fields); });
    }
    static void Copy(const T& from, T& to, const CopyContext& c) {
        // Only addresses are collected from the source, and FieldKind::Copy reads them as const,
        // so the cast does not lead to a write.
        T& source = const_cast<T&>(from);
        field_detail::CopyRecord([&source](Fields& fields) { source.Visit(fields); },
                                 [&to](Fields& fields) { to.Visit(fields); }, c);
    }
};

// Joins the untyped FieldKind calls to FieldTraits<T>. The casts are right because the operators
// in Fields take the address and the kind from the same T&. It holds no state, so one instance can
// serve all fields of its type.
template <class T>
class TraitsKind final : public FieldKind {
public:
    void Load(const nlohmann::json& value, void* field, LoadContext& context) const override {
        FieldTraits<T>::Load(value, *static_cast<T*>(field), context);
    }
    nlohmann::json Save(const void* field) const override { return FieldTraits<T>::Save(*static_cast<const T*>(field)); }
    void Copy(const void* from, void* to, const CopyContext& context) const override {
        FieldTraits<T>::Copy(*static_cast<const T*>(from), *static_cast<T*>(to), context);
    }
};

template <class T>
const FieldKind& KindOf() {
    // Made at the first use and kept until the program ends, so visitors may store its address;
    // FieldCopier compares these addresses to check that fields match.
    static const TraitsKind<T> kind;
    return kind;
}

}  // namespace engine
