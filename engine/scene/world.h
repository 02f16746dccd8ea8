// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/assets.h"
#include "engine/platform/input.h"
#include "engine/platform/input_source.h"
#include "engine/platform/preferences.h"
#include "engine/platform/random.h"
#include "engine/platform/screen.h"
#include "engine/platform/services.h"
#include "engine/platform/clock.h"
#include "engine/scene/field_context.h"
#include "engine/scene/field_visitors.h"
#include "engine/scene/kept_copies.h"
#include "engine/scene/load_preparation.h"
#include "engine/scene/place_set.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"

namespace engine {

enum class LoadMode { Replace, Add };

// Engine parts that join the frame around the components' hooks: the interface's pointer
// dispatch, the visibility pass, drawing, audio.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void AfterInput(World&) {}
    virtual void AfterDestructions(World&) {}
    virtual void EndFrame(World&) {}
};

struct WorldSettings {
    std::vector<std::filesystem::path> assetRoots;
    uint64_t seed = 1;
    Preferences* preferences = nullptr;  // in memory only when null
    Services* services = nullptr;        // a do-nothing host when null
};

// Owns every scene object and runs the frame.
class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being run; static helpers of the game reach time and services through it.
    static World* Current();

    // Objects.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Copies the whole tree (components, fields, references inside the tree remapped to the
    // copy); the copy is named "<name>(Clone)" and its creation hooks run inside this call
    // when it is active in the scene.
    SceneObject* Copy(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject* Copy(const SceneObject& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
    // Objects made so far, created or copied (a copy's whole tree counts once), copies handed
    // out from a template's kept ones included: the frames that make objects, for the guards.
    std::uint64_t objectsMade() const { return objectsMade_; }
    // Copies of a stored template made now and kept for its copies in play: a copy destroyed
    // in play is kept too and made new for the next one, so play makes no new objects while
    // a template's pool covers the most of its copies alive at once.
    void KeepCopies(const SceneObject& storedTemplate, size_t count);
    // Applied at the end of the frame; hooks run then, children first.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // The first active object with the name, or the object at "/Root/Child" when the name
    // holds a '/'.
    SceneObject* FindActive(std::string_view nameOrPath) const;
    // "/Root/Child", active or not.
    SceneObject* FindPath(std::string_view path) const;

    // Templates: loaded from assets/templates/NAME.json on first use and kept as stored
    // trees that never run. Null (and the reason logged) when missing or broken.
    SceneObject* Template(const std::string& name);
    // Throws LoadError.
    SceneObject& LoadTemplate(const std::string& name);

    // Scenes: assets/scenes/NAME.json. A request is applied at the start of the next frame
    // (or, with a preparation, of the first frame after it is ready), then `loaded` runs;
    // false (and logged) when there is no such scene. A request the same as the last one
    // waiting is that one.
    bool LoadScene(const std::string& name, LoadMode mode = LoadMode::Replace, std::function<void()> loaded = {});
    // Applies a load at once, throwing LoadError (nothing of a broken scene is kept).
    void LoadSceneNow(const std::string& name, LoadMode mode = LoadMode::Replace);
    bool SceneExists(const std::string& name) const;
    const std::vector<std::string>& loadedScenes() const { return loadedScenes_; }
    // A load was asked for and is applied at the start of the next frame.
    bool loadPending() const { return !pendingLoads_.empty(); }
    // What a load waits for before it is applied; none unless set (the caller keeps it).
    void SetLoadPreparation(LoadPreparation* preparation) { preparation_ = preparation; }

    // One frame of the architecture's frame order, drawing excepted.
    void Step(double frameSeconds);
    void SetInputSource(std::unique_ptr<InputSource> source) { inputSource_ = std::move(source); }
    void AddSystem(FrameSystem* system) { systems_.push_back(system); }
    void RemoveSystem(FrameSystem* system);
    // Host notifications that do not come through the input source.
    void NotifyFocus(bool focused);
    void NotifySystemPause(bool paused);

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    Random& random() { return random_; }
    Preferences& preferences() { return *preferences_; }
    const Preferences& preferences() const { return *preferences_; }
    Services& services() { return *services_; }
    Assets& assets() { return assets_; }

    // Per-world state (the engine's active cameras and canvases and the systems serving this
    // world; the game's published components, lists and flags), one of each type, made on first
    // use and kept until the world ends. Found by a number per type, as gameplay reads some of
    // them for every object in every frame.
    template <class T>
    T& Slot();
    // Null while nothing has made it.
    template <class T>
    T* FindSlot() const;

    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Every live object, pre-order.
    template <class F>
    void ForEachObject(F&& visit) const;
    // Every object of the stored templates loaded so far.
    template <class F>
    void ForEachTemplateObject(F&& visit) const {
        for (auto& [name, stored] : templates_) Walk(*stored, visit);
    }
    // An object and everything below it, pre-order (live or stored).
    template <class F>
    static void ForEachIn(SceneObject& root, F&& visit) {
        Walk(root, visit);
    }

    // Hook dispatch used by objects and components as their state changes.
    void SyncComponents(SceneObject& root);
    void SyncComponent(Component& component);
    void Register(Component& component);

    // The running components of tracked types, and those stopped since the last call, in the
    // order they joined the world; `visit` returns whether to keep a component in view (true
    // for a running one; a stopped one it lets go is not visited again until it runs again).
    template <class F>
    void ForEachTracked(F&& visit);

private:
    struct PendingLoad {
        std::string name;
        LoadMode mode;
        std::function<void()> loaded;
    };

    // Sets the running flag and the component's places in the sets with it.
    void SetRunning(Component& component, bool on);
    void Unlist(Component& component);
    void CloseHoles();
    // Visits the components of a set's places in order, the set read afresh after each visit.
    template <class F>
    void ForEachIn(PlaceSet& set, F&& visit);

    // The first active object of the name at or below `object`, pre-order.
    static SceneObject* FindActiveIn(SceneObject& object, std::string_view name);
    void ApplyPendingLoads();
    void ApplyLoad(const PendingLoad& load);
    void ApplyDestructions();
    void DestroyNow(SceneObject& object, std::vector<std::unique_ptr<SceneObject>>& graveyard);
    void RunDestroyHooks(SceneObject& object);
    void DispatchInput();
    void BringToLife(std::span<SceneObject* const> roots);
    // The root's name takes the suffix.
    std::unique_ptr<SceneObject> CopyTree(const SceneObject& original, CopyContext& context, std::string_view suffix = {});
    std::unique_ptr<SceneObject> CopyDetached(const SceneObject& original, std::string_view suffix = {});
    // The fields of every component the context maps, copied from its original.
    void CopyFields(CopyContext& context);
    void RoomForKeptCopies();
    SceneObject* Place(std::unique_ptr<SceneObject> tree, SceneObject* parent, const std::pair<Vec3, Quat>* placement);
    SceneObject* PlaceCopy(const SceneObject& original, SceneObject* parent, const std::pair<Vec3, Quat>* placement);
    void DestroyAll();

    template <class F>
    static void Walk(SceneObject& object, F&& visit);
    // The slot number of a type, the same in every world.
    template <class T>
    static size_t SlotNumber() {
        static const size_t number = NextSlotNumber();
        return number;
    }
    static size_t NextSlotNumber();

    std::vector<std::shared_ptr<void>> slots_;  // outlives the objects
    Clock clock_;
    Input input_;
    Screen screen_;
    Random random_;
    Assets assets_;
    std::unique_ptr<Preferences> ownPreferences_;
    Preferences* preferences_;
    std::unique_ptr<Services> ownServices_;
    Services* services_;
    std::unique_ptr<InputSource> inputSource_;
    std::vector<FrameSystem*> systems_;

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::map<std::string, std::unique_ptr<SceneObject>> templates_;
    std::set<std::string> templatesBuilding_;
    // Names (without "(Clone)") of the originals whose copies are coming to life now: a copy
    // asked again of one of them would never end (copies of a template that holds itself
    // hold themselves).
    std::vector<std::string> comingToLife_;
    size_t comingToLifeDepth_ = 0;
    std::set<std::string> reportedSelfCopies_;
    // Every component of the scene in the order it joined, each at its place (`place_`); a
    // destroyed one leaves a hole, closed up once holes are half the list.
    std::vector<Component*> frameList_;
    size_t holes_ = 0;
    // Holes are closed up only past this many, so a frame's few destructions cost only their own places.
    static constexpr size_t kFewHoles = 256;
    int walking_ = 0;  // passes over the list under way: places stay put meanwhile
    // Places of the running components; of those due their first frame (types with any frame
    // hook); of those whose types have OnFrame, and OnAfterFrame; of tracked types' running
    // ones and those stopped since the tracking pass last looked.
    PlaceSet running_, firstFrameDue_, onFrame_, afterFrame_, tracked_;
    std::array<PlaceSet*, 5> PlaceSets() { return {&running_, &firstFrameDue_, &onFrame_, &afterFrame_, &tracked_}; }
    std::vector<Ref<SceneObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    // Kept between frames so that their room is reused.
    std::vector<Ref<SceneObject>> destroyingObjects_;
    std::vector<Ref<Component>> destroyingComponents_;
    std::vector<std::unique_ptr<SceneObject>> objectGraveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<Ref<SceneObject>> syncOrder_;
    std::vector<Ref<SceneObject>> comingAlive_;
    CopyContext copyContext_;
    FieldCollector copyCollector_;
    KeptCopies keptCopies_;
    // Objects and components of every copy the pools were filled with.
    struct {
        size_t roots = 0, components = 0;
    } keptRoom_;
    std::vector<InputEvent> polledEvents_;
    std::vector<PendingLoad> pendingLoads_;
    LoadPreparation* preparation_ = nullptr;
    std::vector<std::string> loadedScenes_;
    bool quitRequested_ = false;
    bool tearingDown_ = false;
    std::uint64_t objectsMade_ = 0;

    friend class SceneLoader;
    friend class SceneObject;
};

template <class T>
T& World::Slot() {
    const size_t number = SlotNumber<T>();
    if (number >= slots_.size()) slots_.resize(number + 1);
    auto& slot = slots_[number];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
}

template <class T>
T* World::FindSlot() const {
    const size_t number = SlotNumber<T>();
    return number < slots_.size() ? static_cast<T*>(slots_[number].get()) : nullptr;
}

template <class F>
void World::Walk(SceneObject& object, F&& visit) {
    visit(object);
    for (size_t i = 0; i < object.childCount(); ++i) Walk(*object.child(i), visit);
}

template <class F>
void World::ForEachIn(PlaceSet& set, F&& visit) {
    ++walking_;
    for (size_t at = set.NextFrom(0); at != PlaceSet::kNone; at = set.NextFrom(at + 1)) visit(at, *frameList_[at]);
    --walking_;
}

template <class F>
void World::ForEachTracked(F&& visit) {
    ForEachIn(tracked_, [&](size_t at, Component& c) {
        if (!visit(c)) tracked_.Set(at, false);
    });
}

template <class F>
void World::ForEachObject(F&& visit) const {
    for (auto& root : roots_) Walk(*root, visit);
}

}  // namespace engine
