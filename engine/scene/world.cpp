// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/scene/world.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/platform/log.h"
#include "engine/platform/recording_services.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/field_visitors.h"
#include "engine/assets/load_error.h"
#include "engine/scene/scene_loader.h"

namespace engine {
namespace {
// The world constructed or stepped last, or null once that one is gone.
World* current = nullptr;
constexpr const char* kCopySuffix = "(Clone)";
}

World::World(WorldSettings settings)
    : random_(settings.seed), assets_(std::move(settings.assetRoots)), preferences_(settings.preferences),
      services_(settings.services) {
    // Room for the most a frame in play destroys (a nuke clears the board), so the lists do
    // not grow the first time so many go at once.
    constexpr size_t kDestroyedInAFrame = 512;
    pendingObjects_.reserve(kDestroyedInAFrame), destroyingObjects_.reserve(kDestroyedInAFrame);
    objectGraveyard_.reserve(kDestroyedInAFrame);
    pendingComponents_.reserve(kDestroyedInAFrame), destroyingComponents_.reserve(kDestroyedInAFrame);
    componentGraveyard_.reserve(kDestroyedInAFrame);
    if (!preferences_) {
        ownPreferences_ = std::make_unique<Preferences>();
        preferences_ = ownPreferences_.get();
    }
    if (!services_) {
        ownServices_ = std::make_unique<RecordingServices>();
        services_ = ownServices_.get();
    }
    current = this;
}

World::~World() {
    // Runs in the destructor's body, while all members still exist, so destruction hooks can use
    // the clock, the services and the slots.
    DestroyAll();
    // Another world may have become current in the meantime and must stay so.
    if (current == this) current = nullptr;
}

World* World::Current() { return current; }

size_t World::NextSlotNumber() {
    // Numbers types for every world of the process alike: it describes the program, not a world.
    static std::atomic<size_t> next{0};
    return next++;
}

void World::DestroyAll() {
    tearingDown_ = true;
    // Destruction hooks may still make objects (an explosion on the way out); a few rounds
    // catch those, and whatever is left after that goes without hooks.
    for (int round = 0; round < 8 && !roots_.empty(); ++round) {
        for (auto& root : roots_) Destroy(root.get());
        ApplyDestructions();
    }
    frameList_.clear(), holes_ = 0;
    for (PlaceSet* set : PlaceSets()) set->Clear();
    roots_.clear();
    keptCopies_.Clear();
    templates_.clear();
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    ++objectsMade_;
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& created = *object;
    if (parent) parent->AttachChild(std::move(object));
    else roots_.push_back(std::move(object));
    created.inScene_ = !parent || parent->inScene_;
    created.UpdateActiveInScene();
    return created;
}

std::unique_ptr<SceneObject> World::CopyTree(const SceneObject& original, CopyContext& context, std::string_view suffix) {
    std::string name;
    name.reserve(original.name_.size() + suffix.size());
    name.append(original.name_).append(suffix);
    auto copy = std::make_unique<SceneObject>(*this, std::move(name));
    context.Add(&original, copy.get());
    copy->relativePosition_ = original.relativePosition_;
    copy->relativeRotation_ = original.relativeRotation_;
    copy->relativeScale_ = original.relativeScale_;
    copy->active_ = original.active_;
    copy->components_.reserve(original.components_.size());
    // Room for one child more than the original has: a rock takes in the pickup it carries.
    copy->children_.reserve(original.children_.size() + 1);
    for (auto& component : original.components_) {
        if (component->destroyed()) continue;
        auto made = component->type().Create();
        if (!made) {
            Log::Error("cannot copy component " + component->type().name() + " of " + original.Path() +
                       ": the type is not registered");
            continue;
        }
        made->owner_ = copy.get();
        made->SetType(&component->type());
        made->enabled_ = component->enabled_;
        context.Add(component.get(), made.get());
        copy->components_.push_back(std::move(made));
    }
    for (auto& child : original.children_) copy->AttachChild(CopyTree(*child, context));
    return copy;
}

std::unique_ptr<SceneObject> World::CopyDetached(const SceneObject& original, std::string_view suffix) {
    // The context and the collector are the world's, kept so that copying reuses their room:
    // a copy makes no other copy before its fields are in.
    CopyContext& context = copyContext_;
    context.map.clear();
    auto tree = CopyTree(original, context, suffix);
    CopyFields(context);
    return tree;
}

void World::CopyFields(CopyContext& context) {
    context.Sort();
    // Fields are copied once the whole tree exists, so references inside it can be remapped.
    for (auto& [from, to] : context.map) {
        auto* source = dynamic_cast<Component*>(const_cast<Object*>(from));
        if (!source) continue;
        FieldCollector& collector = copyCollector_;
        collector.Clear();
        source->Visit(collector);
        FieldCopier copier(collector, context);
        static_cast<Component*>(to)->Visit(copier);
    }
}

void World::KeepCopies(const SceneObject& storedTemplate, size_t count) {
    if (count == 0 || !KeptCopies::Keepable(storedTemplate)) return;
    if (const ComponentType* type = KeptCopies::Unrenewable(storedTemplate)) {
        Log::Error("template \"" + storedTemplate.TemplateName() + "\": no copies kept, its " + type->name() +
                   " cannot start afresh");
        return;
    }
    keptCopies_.Reserve(storedTemplate, count);
    size_t components = 0;
    Walk(const_cast<SceneObject&>(storedTemplate), [&components](SceneObject& o) { components += o.components_.size(); });
    keptRoom_.roots += count, keptRoom_.components += count * components;
    RoomForKeptCopies();
    for (size_t i = 0; i < count; ++i) {
        auto tree = CopyDetached(storedTemplate, kCopySuffix);
        tree->copiedFrom_ = &storedTemplate;
        keptCopies_.Keep(std::move(tree));
    }
}

void World::RoomForKeptCopies() {
    // Every kept copy alive at once beside what lives now: handing them out grows no list.
    roots_.reserve(roots_.size() + keptRoom_.roots);
    // The frame list keeps a destroyed component's place until holes are half of it.
    const size_t places = 2 * (frameList_.size() + keptRoom_.components) + kFewHoles;
    frameList_.reserve(places);
    for (PlaceSet* set : PlaceSets()) set->Reserve(places);
}

SceneObject* World::Copy(const SceneObject& original, SceneObject* parent) { return PlaceCopy(original, parent, nullptr); }

SceneObject* World::Copy(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent) {
    std::pair<Vec3, Quat> placement{position, rotation};
    return PlaceCopy(original, parent, &placement);
}

SceneObject* World::PlaceCopy(const SceneObject& original, SceneObject* parent, const std::pair<Vec3, Quat>* placement) {
    // A copy whose creation hooks copy the same original, or a copy of it, again (a pool or a
    // copier holding its own template) would recurse until the stack runs out.
    std::string_view origin = original.name_;
    while (origin.ends_with(kCopySuffix)) origin.remove_suffix(std::strlen(kCopySuffix));
    const auto living = comingToLife_.begin() + static_cast<std::ptrdiff_t>(comingToLifeDepth_);
    if (std::find(comingToLife_.begin(), living, origin) != living) {
        if (reportedSelfCopies_.emplace(origin).second) {
            auto name = original.TemplateName();
            Log::Error("not copied: " + (name.empty() ? original.Path() : "template \"" + name + "\"") +
                       " copies itself as it comes to life");
        }
        return nullptr;
    }
    ++objectsMade_;
    copyContext_.map.clear();
    auto tree = keptCopies_.Take(original, kCopySuffix, copyContext_);
    if (tree) CopyFields(copyContext_);
    else tree = CopyDetached(original, kCopySuffix);
    if (KeptCopies::Keepable(original)) tree->copiedFrom_ = &original;
    // The names stay in the list past their depth, so their room is reused.
    if (comingToLifeDepth_ == comingToLife_.size()) comingToLife_.emplace_back();
    comingToLife_[comingToLifeDepth_++].assign(origin);
    SceneObject* placed = Place(std::move(tree), parent, placement);
    --comingToLifeDepth_;
    return placed;
}

SceneObject* World::Place(std::unique_ptr<SceneObject> tree, SceneObject* parent, const std::pair<Vec3, Quat>* placement) {
    SceneObject* placed = tree.get();
    if (parent) parent->AttachChild(std::move(tree));
    else roots_.push_back(std::move(tree));
    if (placement) {
        placed->SetPosition(placement->first);
        placed->SetRotation(placement->second);
    }
    SceneObject* const placedRoot[] = {placed};
    if (!parent || parent->inScene_) BringToLife(placedRoot);
    return placed;
}

void World::BringToLife(std::span<SceneObject* const> roots) {
    for (SceneObject* root : roots)
        Walk(*root, [this](SceneObject& o) {
            o.inScene_ = true;
            for (auto& c : o.components_) Register(*c);
        });
    for (SceneObject* root : roots) root->UpdateActiveInScene();
    // Hooks may bring more to life, so calls nest on one kept list, as in SyncComponents.
    const size_t start = comingAlive_.size();
    for (SceneObject* root : roots) comingAlive_.emplace_back(root);
    const size_t end = comingAlive_.size();
    for (size_t at = start; at < end; ++at)
        if (SceneObject* root = comingAlive_[at].get())
            Walk(*root, [this](SceneObject& o) {
                for (size_t i = 0; i < o.components_.size(); ++i)
                    if (o.components_[i]->type().wakesFirst()) SyncComponent(*o.components_[i]);
            });
    for (size_t at = start; at < end; ++at)
        if (SceneObject* root = comingAlive_[at].get()) SyncComponents(*root);
    comingAlive_.resize(start);
}

void World::Register(Component& component) {
    if (component.place_ != Component::kUnlisted) return;
    component.place_ = frameList_.size();
    frameList_.push_back(&component);
    for (PlaceSet* set : PlaceSets()) set->Resize(frameList_.size());
    if (component.on_) SetRunning(component, true);
}

void World::SetRunning(Component& component, bool on) {
    component.on_ = on;
    const size_t place = component.place_;
    if (place == Component::kUnlisted) return;
    // A type the engine only meets in code has every hook, as nothing tells otherwise.
    const FrameHooks hooks = component.type_ ? component.type_->frameHooks() : FrameHooks{};
    running_.Set(place, on);
    firstFrameDue_.Set(place, on && hooks.any() && !component.firstFrameDone_);
    if (hooks.frame) onFrame_.Set(place, on);
    if (hooks.afterFrame) afterFrame_.Set(place, on);
    if (on && component.type_ && component.type_->tracked()) tracked_.Set(place, true);
}

void World::Unlist(Component& component) {
    const size_t place = component.place_;
    if (place == Component::kUnlisted) return;
    for (PlaceSet* set : PlaceSets()) set->Set(place, false);
    frameList_[place] = nullptr;
    component.place_ = Component::kUnlisted;
    ++holes_;
}

void World::CloseHoles() {
    // Places only move down, so each bit is read before anything is written over it.
    size_t to = 0;
    for (size_t from = 0; from < frameList_.size(); ++from) {
        Component* c = frameList_[from];
        if (!c) continue;
        c->place_ = to;
        frameList_[to] = c;
        for (PlaceSet* set : PlaceSets()) set->Set(to, set->Has(from));
        ++to;
    }
    frameList_.resize(to);
    for (PlaceSet* set : PlaceSets()) set->Truncate(to);
    holes_ = 0;
}

void World::SyncComponents(SceneObject& root) {
    // An object without children (a pooled particle waking) needs no list: nothing but its
    // own components is visited, as below.
    if (root.children_.empty()) {
        if (root.destroyed() || !root.inScene_) return;
        for (size_t i = 0; i < root.components_.size(); ++i) SyncComponent(*root.components_[i]);
        return;
    }
    // Hooks may change activation again, so calls nest: each uses the stretch of the shared
    // list past where the outer call's ends, and gives it back, so the list stops growing.
    const size_t start = syncOrder_.size();
    Walk(root, [this](SceneObject& o) { syncOrder_.emplace_back(&o); });
    const size_t end = syncOrder_.size();
    for (size_t at = start; at < end; ++at) {
        SceneObject* object = syncOrder_[at].get();
        if (!object || !object->inScene_) continue;
        for (size_t i = 0; i < object->components_.size(); ++i) SyncComponent(*object->components_[i]);
    }
    syncOrder_.resize(start);
}

void World::SyncComponent(Component& component) {
    SceneObject& object = *component.owner_;
    if (component.destroying_ || !object.inScene_) return;
    if (object.activeInScene_ && !component.created_) {
        component.created_ = true;
        component.type_->Created(component);
        component.OnCreate();
    }
    bool wanted = object.activeInScene_ && component.enabled_ && !component.destroying_;
    if (wanted && !component.on_) {
        SetRunning(component, true);
        component.OnActivate();
    } else if (!wanted && component.on_) {
        SetRunning(component, false);
        component.OnDeactivate();
    }
}

void World::Destroy(SceneObject* object) {
    if (!object || object->destroyPending_) return;
    // Keeps stored templates and trees still being built from being destroyed through here, except
    // at teardown.
    if (!object->inScene_ && !tearingDown_) {
        Log::Warning("ignored the destruction of " + object->Path() + ": it is not part of the scene");
        return;
    }
    object->destroyPending_ = true;
    pendingObjects_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    // Nothing marks the component as queued, so it can be queued twice; ApplyDestructions drops
    // the second entry because its Ref reads null by then.
    pendingComponents_.emplace_back(component);
}

void World::RunDestroyHooks(SceneObject& object) {
    for (size_t i = 0; i < object.children_.size(); ++i) RunDestroyHooks(*object.children_[i]);
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.destroying_) continue;
        c.destroying_ = true;
        if (c.on_) {
            SetRunning(c, false);
            c.OnDeactivate();
        }
        if (c.created_) {
            c.type_->Destroyed(c);
            c.OnDestroyed();
        }
    }
}

void World::DestroyNow(SceneObject& object, std::vector<std::unique_ptr<SceneObject>>& graveyard) {
    // Hooks run for the whole tree before any of it is invalidated, so they can still reach each
    // other through Refs.
    RunDestroyHooks(object);
    // Refs read null from here on, though the memory lives to the end of the pass.
    Walk(object, [](SceneObject& o) {
        for (auto& c : o.components_) c->Invalidate();
        o.Invalidate();
    });
    if (object.parent_) {
        graveyard.push_back(object.parent_->DetachChild(&object));
    } else {
        auto it = std::find_if(roots_.begin(), roots_.end(), [&object](auto& r) { return r.get() == &object; });
        if (it != roots_.end()) {
            graveyard.push_back(std::move(*it));
            roots_.erase(it);
        }
    }
}

void World::ApplyDestructions() {
    if (pendingObjects_.empty() && pendingComponents_.empty()) return;
    // The lists trade places with kept ones rather than being moved out, so none of them
    // gives up its room and a steady game of pooled objects allocates nothing here.
    auto& graveyard = objectGraveyard_;
    auto& componentGraveyard = componentGraveyard_;
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        auto& components = destroyingComponents_;
        components.swap(pendingComponents_);
        pendingComponents_.clear();
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c || c->destroying_) continue;
            c->destroying_ = true;
            if (c->on_) {
                SetRunning(*c, false);
                c->OnDeactivate();
            }
            if (c->created_) {
                c->type_->Destroyed(*c);
                c->OnDestroyed();
            }
            c->Invalidate();
            auto& owned = c->owner_->components_;
            auto it = std::find_if(owned.begin(), owned.end(), [c](auto& p) { return p.get() == c; });
            componentGraveyard.push_back(std::move(*it));
            owned.erase(it);
        }
        components.clear();
        auto& objects = destroyingObjects_;
        objects.swap(pendingObjects_);
        pendingObjects_.clear();
        for (auto& ref : objects)
            if (SceneObject* o = ref.get()) DestroyNow(*o, graveyard);
        objects.clear();
    }
    if (graveyard.empty() && componentGraveyard.empty()) return;
    for (auto& object : graveyard)
        Walk(*object, [this](SceneObject& o) {
            for (auto& c : o.components_) Unlist(*c);
        });
    for (auto& c : componentGraveyard) Unlist(*c);
    if (!tearingDown_)
        for (auto& tree : graveyard) keptCopies_.Keep(std::move(tree));
    if (walking_ == 0 && holes_ > kFewHoles && 2 * holes_ > frameList_.size()) CloseHoles();
    graveyard.clear();
    componentGraveyard.clear();
}

void World::RemoveSystem(FrameSystem* system) { std::erase(systems_, system); }

// "/Root/Child/Leaf" is split into the root name "Root" and "Child/Leaf" for Find. Roots may share
// a name: when one lacks the rest of the path, the next is tried.
SceneObject* World::FindPath(std::string_view path) const {
    if (path.empty() || path[0] != '/') return nullptr;
    path.remove_prefix(1);
    auto slash = path.find('/');
    auto rootName = path.substr(0, slash);
    for (auto& root : roots_) {
        if (root->name_ != rootName || root->destroyPending_) continue;
        if (slash == std::string_view::npos) return root.get();
        if (SceneObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject* World::FindActive(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string path(nameOrPath[0] == '/' ? "" : "/");
        path.append(nameOrPath);
        SceneObject* found = FindPath(path);
        return found && found->activeInScene_ ? found : nullptr;
    }
    for (auto& root : roots_)
        if (SceneObject* found = FindActiveIn(*root, nameOrPath)) return found;
    return nullptr;
}

SceneObject* World::FindActiveIn(SceneObject& object, std::string_view name) {
    // Nothing below an inactive object is active: the pools' sleeping copies are passed over whole.
    if (!object.activeInScene_) return nullptr;
    if (!object.destroyPending_ && object.name_ == name) return &object;
    for (auto& child : object.children_)
        if (SceneObject* found = FindActiveIn(*child, name)) return found;
    return nullptr;
}

SceneObject* World::Template(const std::string& name) {
    try {
        return &LoadTemplate(name);
    } catch (const LoadError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

SceneObject& World::LoadTemplate(const std::string& name) {
    // Callers share the one stored tree, so a change to it shows in every later copy.
    if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
    return SceneLoader(*this).LoadTemplate(name);
}

bool World::SceneExists(const std::string& name) const { return assets_.FindFile("scenes", name, {".json"}).has_value(); }

bool World::LoadScene(const std::string& name, LoadMode mode, std::function<void()> loaded) {
    if (!SceneExists(name)) {
        Log::Error("no scene named \"" + name + "\" (looked for scenes/" + name + ".json in the asset folders)");
        return false;
    }
    // A second tap on a button while its scene is being prepared asks for it once.
    if (!loaded && !pendingLoads_.empty() && pendingLoads_.back().name == name && pendingLoads_.back().mode == mode)
        return true;
    pendingLoads_.push_back({name, mode, std::move(loaded)});
    return true;
}

void World::LoadSceneNow(const std::string& name, LoadMode mode) { ApplyLoad({name, mode, {}}); }

void World::ApplyPendingLoads() {
    // Loads asked for while these apply wait for the next frame; one not prepared yet waits
    // with every one asked after it.
    for (size_t left = pendingLoads_.size(); left > 0; --left) {
        if (preparation_ && !preparation_->Ready(*this, pendingLoads_.front().name)) return;
        PendingLoad load = std::move(pendingLoads_.front());
        pendingLoads_.erase(pendingLoads_.begin());
        try {
            ApplyLoad(load);
            if (load.loaded) load.loaded();
        } catch (const LoadError& e) {
            Log::Error(std::string("scene not loaded: ") + e.what());
        }
    }
}

void World::ApplyLoad(const PendingLoad& load) {
    // Built completely before anything of the current scene goes, so a broken file changes nothing.
    auto built = SceneLoader(*this).LoadScene(load.name);
    if (load.mode == LoadMode::Replace) {
        std::vector<SceneObject*> leaving;
        for (auto& root : roots_)
            if (!root->survivesLoads_) leaving.push_back(root.get());
        for (SceneObject* root : leaving) Destroy(root);
        ApplyDestructions();
        loadedScenes_.clear();
    }
    std::vector<SceneObject*> added;
    for (auto& root : built) {
        added.push_back(root.get());
        roots_.push_back(std::move(root));
    }
    BringToLife(added);
    RoomForKeptCopies();
    loadedScenes_.push_back(load.name);
    ForEachIn(running_, [&load](size_t, Component& c) { c.OnSceneLoaded(load.name); });
}

void World::DispatchInput() {
    input_.BeginFrame();
    if (!inputSource_) return;
    auto& events = polledEvents_;
    events.clear();
    inputSource_->Poll(clock_.frame, events);
    for (auto& event : events) {
        // Applied before the notifications, so hooks see input that already includes the event.
        input_.Apply(event);
        switch (event.type) {
            case InputEvent::Type::FocusLost: NotifyFocus(false); break;
            case InputEvent::Type::FocusGained: NotifyFocus(true); break;
            case InputEvent::Type::SystemPause: NotifySystemPause(true); break;
            case InputEvent::Type::SystemResume: NotifySystemPause(false); break;
            case InputEvent::Type::Quit: RequestQuit(); break;
            default: break;
        }
    }
}

void World::NotifyFocus(bool focused) {
    ForEachIn(running_, [focused](size_t, Component& c) { c.OnFocusChanged(focused); });
}

void World::NotifySystemPause(bool paused) {
    ForEachIn(running_, [paused](size_t, Component& c) { c.OnSystemPause(paused); });
}

void World::Step(double frameSeconds) {
    current = this;
    clock_.Advance(frameSeconds);
    ApplyPendingLoads();
    DispatchInput();
    for (FrameSystem* system : systems_) system->AfterInput(*this);
    // Each pass meets the components running when its walk reaches them, in the order they
    // joined: one started ahead of the walk by a hook is met, one stopped ahead of it is not.
    ForEachIn(firstFrameDue_, [this](size_t at, Component& c) {
        firstFrameDue_.Set(at, false);
        c.firstFrameDone_ = true;
        c.OnFirstFrame();
    });
    // A component made or started in this frame's passes waits for its first frame.
    ForEachIn(onFrame_, [](size_t, Component& c) {
        if (c.firstFrameDone_) c.OnFrame();
    });
    ForEachIn(afterFrame_, [](size_t, Component& c) {
        if (c.firstFrameDone_) c.OnAfterFrame();
    });
    ApplyDestructions();
    for (FrameSystem* system : systems_) system->AfterDestructions(*this);
    for (FrameSystem* system : systems_) system->EndFrame(*this);
}

}  // namespace engine
