// SPDX-License-Identifier: GPL-3.0-or-later
// The data check's rule against templates that copy themselves as they come to life: an
// Instantiator or a filled pool whose copies, directly or through other templates, include
// the template itself would never finish coming to life. Play refuses such a copy too
// (World::Copy); this names the files before anyone plays them.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/advanced_object_pooler.h"
#include "core/instantiator.h"
#include "engine/scene/data_check.h"
#include "engine/scene/world.h"

namespace Kite {
namespace {
using Edges = std::map<std::string, std::set<std::string>>;

std::string StoredTemplate(const engine::SceneObject* target) {
    if (!target) return {};
    std::string name = target->TemplateName();
    return name.substr(0, name.find('/'));
}

// The templates a template's copy copies in its creation hooks.
std::set<std::string> CopiedAtCreation(engine::SceneObject& root) {
    std::set<std::string> out;
    engine::World::ForEachIn(root, [&out](engine::SceneObject& o) {
        for (auto* instantiator : o.GetAll<Instantiator>())
            for (auto* list : {&instantiator->instantiate, &instantiator->instantiateOnce})
                for (auto& target : *list) out.insert(StoredTemplate(target.get()));
        for (auto* pool : o.GetAll<AdvancedObjectPooler>())
            if (pool->initialize > 0) out.insert(StoredTemplate(pool->pooledObject.get()));
    });
    out.erase("");
    return out;
}

// The chain from `from` back to `start`, if there is one ("A -> B -> A").
bool FindLoop(const Edges& edges, const std::string& start, const std::string& from, std::set<std::string>& seen,
              std::string& chain) {
    auto it = edges.find(from);
    if (it == edges.end()) return false;
    for (auto& next : it->second) {
        if (next == start) {
            chain = from + " -> " + next;
            return true;
        }
        if (!seen.insert(next).second) continue;
        if (FindLoop(edges, start, next, seen, chain)) {
            chain = from + " -> " + chain;
            return true;
        }
    }
    return false;
}

[[maybe_unused]] const bool checked = engine::DataCheck::AddRule([](engine::World& world, std::vector<std::string>& problems) {
    Edges edges;
    for (auto& name : world.assets().List("templates", {".json"}))
        if (engine::SceneObject* root = world.Template(name)) edges[name] = CopiedAtCreation(*root);
    for (auto& [name, copied] : edges) {
        std::set<std::string> seen;
        std::string chain;
        if (FindLoop(edges, name, name, seen, chain))
            problems.push_back("templates/" + name + ".json: copies itself as it comes to life (" + chain + ")");
    }
});
}  // namespace
}  // namespace Kite
