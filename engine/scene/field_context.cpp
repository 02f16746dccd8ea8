#include "engine/scene/field_context.h"

#include <nlohmann/json.hpp>

#include "engine/assets/load_error.h"

namespace engine {

void LoadContext::Fail(const std::string& message) const {
    throw LoadError(file + ": " + (path.empty() ? "/" : path) + ": " + message);
}

void LoadContext::Fail(const std::string& message, const nlohmann::json& value) const {
    std::string shown = value.dump();
    if (shown.size() > 80) shown = shown.substr(0, 77) + "...";
    Fail(message + ", got " + shown);
}

LoadContext::Scope::Scope(LoadContext& context, const std::string& key) : context_(context), length_(context.path.size()) {
    context_.path += '/';
    context_.path += key;
}

LoadContext::Scope::~Scope() { context_.path.resize(length_); }

}  // namespace engine
