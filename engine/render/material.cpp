// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/material.h"

namespace engine {

// Maps three exact, case-sensitive names to a blending kind. Any other name gives null and an
// error listing the choices, which has to be kept in step with the branches.
std::unique_ptr<Material> Material::Load(Assets&, const std::string& name, std::string& error) {
    auto material = std::make_unique<Material>();
    if (name == "normal") material->kind_ = Kind::Normal;
    else if (name == "additive") material->kind_ = Kind::Additive;
    else if (name == "flash") material->kind_ = Kind::Flash;
    else {
        error = "no material named \"" + name + "\" (materials: normal, additive, flash)";
        return nullptr;
    }
    return material;
}

}  // namespace engine
