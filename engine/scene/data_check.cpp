// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scene/data_check.h"

#include "engine/assets/load_error.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"

namespace engine {
namespace {
// Gathers the load errors of all templates and scenes into one list, then lets the added rules
// append theirs. The rules live in a function's static, so AddRule can run during static
// initialisation.
std::vector<DataCheck::Rule>& Rules() {
    static std::vector<DataCheck::Rule> rules;
    return rules;
}
}  // namespace

bool DataCheck::AddRule(Rule rule) {
    Rules().push_back(std::move(rule));
    return true;
}

std::vector<std::string> DataCheck::Run(World& world) {
    std::vector<std::string> problems;
    for (auto& name : world.assets().List("templates", {".json"})) {
        try {
            // Each file has its own try: its first LoadError ends that file's load and the loop
            // goes on with the next.
            world.LoadTemplate(name);
        } catch (const LoadError& e) {
            problems.push_back(e.what());
        }
    }
    for (auto& name : world.assets().List("scenes", {".json"})) {
        try {
            SceneLoader(world).LoadScene(name);
        } catch (const LoadError& e) {
            problems.push_back(e.what());
        }
    }
    for (auto& rule : Rules()) rule(world, problems);
    return problems;
}

}  // namespace engine
