#pragma once
// The live game: the current scene's objects, templates, time, timers, routines, the systems
// the layers above keep in it (physics) and the frame loop. One World is current at a time;
// game code reaches it through the free functions of scene_api.h.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/core/world_system.h"

namespace engine {

enum class FramePhase {
    Begin,  // start of the frame, before the clock advances: what happened between frames
    Input,  // after physics, before the per-frame step: input for the frame is fixed
    Draw,   // end of the frame: world, canvases, immediate-mode pass
    End,    // after drawing: the frame's state is final
};

class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // --- Scenes -------------------------------------------------------------------------
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    std::vector<std::string> SceneNames() const;
    // Requests a load; it happens at the end of the current frame, or of the first frame after
    // it at which every gate lets it through (the scene's files arrived, a replay reached the
    // frame its recording loaded it at). A later request takes the place of one still waiting.
    // False for an unknown name.
    bool LoadScene(const std::string& name);
    // A gate a requested load must pass: true when the scene may load now.
    void AddSceneGate(std::function<bool(const std::string& scene)> gate);
    // The load requested and still waiting at a gate ("" for none).
    const std::string& waitingScene() const { return pendingScene_; }
    // Loads at once (outside a frame: start-up and tests).
    bool LoadSceneNow(const std::string& name);
    // Destroys every object at once, those that survive scene loads too, and the world's
    // systems (its physics): outside a frame, so that a replay that begins at a scene load
    // meets a world as empty as a new one's. The scene, clock and hooks stay.
    void DestroyEverything();
    const std::string& sceneName() const { return sceneName_; }
    // Counts scene loads; a static that remembers the generation can tell a stale scene.
    uint64_t sceneGeneration() const { return sceneGeneration_; }

    // Runs `build` with creation hooks held back until it returns, so that components see the
    // fields the builder set when their OnCreate runs (as for a scene load).
    void Build(const std::function<void()>& build);

    // --- Objects ------------------------------------------------------------------------
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // A template: kept with the scene, never runs, copied by Instantiate. With a parent (itself
    // part of a template) the new object becomes a child of that template.
    GameObject* CreateTemplate(const std::string& name, Transform* parent = nullptr);
    // A template tree owned by the caller (for assets that outlive scenes, such as catalogues).
    static std::unique_ptr<GameObject> MakeLooseTemplate(const std::string& name);
    static GameObject* AddTemplateChild(GameObject& parent, const std::string& name);
    GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Transform* parent);
    void Destroy(Object* target, float delaySeconds = 0.0f);

    GameObject* Find(const std::string& name) const;           // active objects only
    GameObject* FindIncludingInactive(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    // Active, enabled components that are a T, in creation order; from the world's lists by
    // type, so only components of the types that are a T are looked at.
    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        VisitInCreationOrder(ListsOf<T>(), [&](Component* c) {
            if (c->isActiveAndEnabled() && !c->destroyRequested_) found = ComponentAs<T>(c);
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        VisitInCreationOrder(ListsOf<T>(), [&](Component* c) {
            if (c->isActiveAndEnabled() && !c->destroyRequested_) out.push_back(ComponentAs<T>(c));
            return true;
        });
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Every live component, in creation order (entries may be null after removals).
    const std::vector<Component*>& components() const { return components_; }

    // --- Frame --------------------------------------------------------------------------
    // Runs one frame of `realSeconds` of unscaled time (capped by Time::maxDeltaTime).
    void Step(float realSeconds);
    void AddFrameHook(FramePhase phase, std::function<void()> hook);
    // Hears every scene load just before the scene is built (the old scene is gone).
    void AddSceneLoadHook(std::function<void(const std::string& scene)> hook);
    // Hears the application's pause notifications before the components do.
    void AddPauseHook(std::function<void(bool paused)> hook);
    // The platform's word that the application went to the background or came back: to the
    // pause hooks and the components, or, while one is set, to the redirect alone (a viewer
    // watching a recorded run keeps the player's own pauses away from it).
    void NotifyApplicationPause(bool paused);
    void RedirectApplicationPauses(std::function<void(bool paused)> to);
    // A pause that is part of the run itself (a replay plays its recorded pauses): never redirected.
    void DeliverApplicationPause(bool paused);
    // The same for the player looking away from the game and back (OnApplicationFocus), also
    // redirected while a redirect is set; a replay delivers the run's own.
    void AddFocusHook(std::function<void(bool focused)> hook);
    void NotifyApplicationFocus(bool focused);
    void RedirectApplicationFocus(std::function<void(bool focused)> to);
    void DeliverApplicationFocus(bool focused);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    // The system of type T (a WorldSystem that T's layer keeps, such as PhysicsWorld), made on
    // first use.
    template <class T>
    T& System() {
        const void* key = &kSystemKey<T>;
        for (const SystemEntry& entry : systems_)
            if (entry.key == key) return static_cast<T&>(*entry.system);
        systems_.push_back({key, std::make_unique<T>()});
        return static_cast<T&>(*systems_.back().system);
    }

    // --- Used by Component --------------------------------------------------------------
    void ScheduleInvoke(Component& c, std::string_view method, double delay, double interval);
    void CancelInvokes(const Component& c, std::string_view method, bool allMethods);
    bool HasInvoke(const Component& c, std::string_view method) const;
    void StartRoutine(Component& c, Routine routine);
    void StopRoutines(const Component& c);

private:
    friend class GameObject;
    friend class Component;
    struct Invocation {
        Ref<Component> target;
        std::string method;
        double due;
        double interval;  // < 0: once
        uint64_t seq;
    };
    struct RoutineEntry {
        Routine::Handle handle;
        Ref<Component> owner;
        RoutineWait::Kind kind;
        double wake;
        uint64_t frame;
        std::function<bool()> ready;
    };
    struct SystemEntry {
        const void* key;
        std::unique_ptr<WorldSystem> system;
    };
    template <class T>
    static constexpr char kSystemKey = 0;  // its address names the type
    struct DelayedDestroy {
        std::shared_ptr<LifeToken> target;
        double due;
    };

    using TypeList = std::vector<Component*>;  // the live components of one type, by slot
    // The lists of the types that are a T.
    template <class T>
    std::vector<const TypeList*> ListsOf() const {
        std::vector<const TypeList*> lists;
        for (const TypeList& list : byType_)
            if (!list.empty() && ComponentAs<T>(list.front())) lists.push_back(&list);
        return lists;
    }
    // Visits the components of `lists` in slot order while `visit` answers true.
    template <class Visit>
    static void VisitInCreationOrder(const std::vector<const TypeList*>& lists, Visit&& visit) {
        if (lists.size() == 1) {
            for (Component* c : *lists.front())
                if (!visit(c)) return;
            return;
        }
        std::vector<size_t> at(lists.size(), 0);
        for (;;) {
            size_t next = lists.size();
            for (size_t i = 0; i < lists.size(); ++i)
                if (at[i] < lists[i]->size() &&
                    (next == lists.size() || (*lists[i])[at[i]]->slot_ < (*lists[next])[at[next]]->slot_))
                    next = i;
            if (next == lists.size() || !visit((*lists[next])[at[next]++])) return;
        }
    }

    GameObject* PlaceCopy(const GameObject& original, Transform* parent);  // not live yet
    void Register(GameObject& obj);                 // makes a new tree live
    void RegisterComponent(Component& c);
    void RunCreate(Component& c);
    void CreateHierarchy(GameObject& obj);          // OnCreate for a tree that became active
    void RunPendingStarts();
    void RunFixedSteps();
    void RunUpdates();
    void RunInvocations();
    void RunRoutines();
    void ProcessDestroys();
    void DestroyNow(GameObject& obj);
    void DestroyComponentNow(Component& c);
    void TearDownScene();
    void ArmRoutine(Routine::Handle h, Ref<Component> owner, double base);
    void CompactComponents();
    void Unlist(Component& c);

    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    uint64_t sceneGeneration_ = 0;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<Component*> components_;
    size_t removedComponents_ = 0;
    std::vector<TypeList> byType_;  // by Component::typeId
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> heldCreates_;
    int buildDepth_ = 0;

    std::vector<Invocation> invocations_;
    uint64_t invokeSeq_ = 0;
    std::vector<RoutineEntry> routines_;
    std::vector<std::shared_ptr<LifeToken>> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;

    std::vector<std::function<void()>> beginHooks_, inputHooks_, drawHooks_, endHooks_;
    std::vector<std::function<void(const std::string&)>> sceneLoadHooks_;
    std::vector<std::function<void(bool)>> pauseHooks_, focusHooks_;
    std::vector<std::function<bool(const std::string&)>> sceneGates_;
    std::function<void(bool)> pauseRedirect_, focusRedirect_;

    TimeState time_;
    bool stepping_ = false;  // inside Step
    std::vector<SystemEntry> systems_;
    World* previousCurrent_ = nullptr;
};

}  // namespace engine
