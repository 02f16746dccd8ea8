// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scene/field_context.h"

#include <nlohmann/json.hpp>

#include "engine/assets/load_error.h"
#include "engine/platform/bounded_json.h"

namespace engine {

// Builds load errors that name the file and the place in it, with Scope keeping that place current
// as loading descends.
void LoadContext::Fail(const std::string& message) const {
    throw LoadError(file + ": " + (path.empty() ? "/" : path) + ": " + message);
}

void LoadContext::Fail(const std::string& message, const nlohmann::json& value) const {
    Fail(message + ", got " + BoundedJson::Describe(value));
}

LoadContext::Scope::Scope(LoadContext& context, const std::string& key) : context_(context), length_(context.path.size()) {
    context_.path += '/';
    context_.path += key;
}

// Cuts the path back to its earlier length, from /objects/0 to the 8 characters of /objects, so
// scopes must end in reverse order.
LoadContext::Scope::~Scope() { context_.path.resize(length_); }

}  // namespace engine
