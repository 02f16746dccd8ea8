// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/fields.h"

namespace engine {

// The three uses of one Visit: read fields from a JSON object (every key must be a field),
// write them to JSON, and copy them pairwise between two objects of the same type.

class JsonFieldReader final : public Fields {
public:
    JsonFieldReader(const nlohmann::json& object, LoadContext& context) : object_(object), context_(context) {}
    void Field(const char* name, void* value, const FieldKind& kind, FieldUse use) override;
    // Fails on the first key no field took; `extra` lists keys the caller handles itself.
    void RejectUnknown(const std::set<std::string>& extra = {}) const;

private:
    const nlohmann::json& object_;
    LoadContext& context_;
    std::set<std::string> used_;
};

// Runtime fields go under the key "runtime", so a dump tells them from what was authored.
class JsonFieldWriter final : public Fields {
public:
    static constexpr const char* kRuntimeKey = "runtime";
    void Field(const char* name, void* value, const FieldKind& kind, FieldUse use) override;
    nlohmann::json& result() { return result_; }

private:
    nlohmann::json result_ = nlohmann::json::object();
};

class FieldCollector final : public Fields {
public:
    void Field(const char*, void* value, const FieldKind& kind, FieldUse) override { fields_.emplace_back(value, &kind); }
    const std::vector<std::pair<void*, const FieldKind*>>& fields() const { return fields_; }
    void Clear() { fields_.clear(); }

private:
    std::vector<std::pair<void*, const FieldKind*>> fields_;
};

// Visits the copy after a FieldCollector visited the original; the order is the same.
class FieldCopier final : public Fields {
public:
    FieldCopier(const FieldCollector& from, const CopyContext& context) : from_(from), context_(context) {}
    void Field(const char* name, void* value, const FieldKind& kind, FieldUse use) override;

private:
    const FieldCollector& from_;
    const CopyContext& context_;
    size_t next_ = 0;
};

}  // namespace engine
