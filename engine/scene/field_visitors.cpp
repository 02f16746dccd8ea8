// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scene/field_visitors.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/scene/world.h"

namespace engine {

// Turns one Visit call into a load, a dump or a copy: a visitor receives each field as a name, an
// untyped pointer and its FieldKind, and leaves the value itself to that kind. Loading notes the
// names visited, so RejectUnknown must run after the visit to find the keys left over. Copying
// takes two visits, one that collects the source's fields and one that pairs them by position with
// the target's.
void JsonFieldReader::Field(const char* name, void* value, const FieldKind& kind, FieldUse use) {
    used_.insert(name);
    auto it = object_.find(name);
    // A field missing from the data keeps the value it already has.
    if (it == object_.end()) return;
    LoadContext::Scope scope(context_, name);
    if (use == FieldUse::Runtime) context_.Fail(std::string("\"") + name + "\" is running state, not a field data may set");
    kind.Load(*it, value, context_);
}

void JsonFieldReader::RejectUnknown(const std::set<std::string>& extra) const {
    for (auto& [key, value] : object_.items()) {
        if (used_.count(key) || extra.count(key)) continue;
        LoadContext::Scope scope(context_, key);
        context_.Fail("unknown field \"" + key + "\"");
    }
}

void JsonFieldWriter::Field(const char* name, void* value, const FieldKind& kind, FieldUse use) {
    // The nested object comes into being with the first runtime field, so a record without any has
    // no such key.
    if (use == FieldUse::Runtime) result_[kRuntimeKey][name] = kind.Save(value);
    else result_[name] = kind.Save(value);
}

void FieldCopier::Field(const char*, void* value, const FieldKind& kind, FieldUse) {
    // Fields are paired by position alone, so both visits must name the same fields in the same
    // order. Comparing addresses is enough to compare types, since KindOf makes one instance per
    // type.
    assert(next_ < from_.fields().size() && from_.fields()[next_].second == &kind);
    kind.Copy(from_.fields()[next_++].first, value, context_);
}

namespace field_detail {

void WrongType(LoadContext& context, const char* expected, const nlohmann::json& value) {
    context.Fail(std::string("expected ") + expected, value);
}

float ReadFloat(const nlohmann::json& value, LoadContext& context) {
    if (!value.is_number()) WrongType(context, "a number", value);
    // Beyond a float's range the conversion is undefined, not merely inexact.
    double wide = value.get<double>();
    // Written as a negated <= so that a NaN, which compares false, is refused as well. 1e39 is a
    // fine double but fails here.
    if (!(std::fabs(wide) <= std::numeric_limits<float>::max())) WrongType(context, "a number within a float's range", value);
    return static_cast<float>(wide);
}

SceneObject* ReadObject(const nlohmann::json& value, LoadContext& context) {
    if (value.is_null()) return nullptr;
    if (value.is_string()) {
        auto path = value.get<std::string>();
        SceneObject* found = context.findObject ? context.findObject(path) : nullptr;
        if (!found) context.Fail("no object at path \"" + path + "\"");
        return found;
    }
    if (value.is_object() && value.size() == 1 && value.contains("template") && value["template"].is_string()) {
        auto name = value["template"].get<std::string>();
        SceneObject* found = context.findTemplate ? context.findTemplate(name) : nullptr;
        if (!found) context.Fail("unknown template \"" + name + "\"");
        return found;
    }
    WrongType(context, "an object path, {\"template\": name} or null", value);
}

nlohmann::json SaveObject(const SceneObject* target) {
    if (!target) return nullptr;
    // The same one-key form that ReadObject accepts, so a dumped template reference can be read
    // back.
    if (auto name = target->TemplateName(); !name.empty()) return {{"template", name}};
    return target->Path();
}

void LoadRecord(const nlohmann::json& value, LoadContext& context, const std::function<void(Fields&)>& visit) {
    if (!value.is_object()) WrongType(context, "an object of fields", value);
    JsonFieldReader reader(value, context);
    visit(reader);
    reader.RejectUnknown();
}

nlohmann::json SaveRecord(const std::function<void(Fields&)>& visit) {
    JsonFieldWriter writer;
    visit(writer);
    return std::move(writer.result());
}

void CopyRecord(const std::function<void(Fields&)>& visitFrom, const std::function<void(Fields&)>& visitTo,
                const CopyContext& context) {
    // One kept collector per depth of records within records: a copy in play copies the
    // records of every component it makes, and a collector made each time takes memory.
    thread_local std::vector<std::unique_ptr<FieldCollector>> kept;
    thread_local size_t depth = 0;
    // Depth 0 uses kept[0]; a record inside it is copied while that list is still being read, so
    // it uses kept[1]. The collectors are held by pointer, so growing the vector does not move one
    // in use.
    if (depth == kept.size()) kept.push_back(std::make_unique<FieldCollector>());
    FieldCollector& collector = *kept[depth];
    collector.Clear();
    // Lowers the depth on a thrown exception too.
    struct Deeper {
        size_t& depth;
        ~Deeper() { --depth; }
    } deeper{++depth};
    visitFrom(collector);
    FieldCopier copier(collector, context);
    visitTo(copier);
}

}  // namespace field_detail
}  // namespace engine
