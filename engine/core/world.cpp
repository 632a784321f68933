/*
 * Owns the scene's objects and drives them one frame at a time. Components are registered into one
 * flat list, get OnCreate at once or when the outermost Build ends, get OnStart at the head of a
 * later pass, and then receive fixed steps and updates while active. Destroy and LoadScene only
 * leave requests; Step carries them out after the updates, timed calls and routines, so game code
 * does not lose objects in the middle of a pass. Since callbacks may create, destroy or schedule
 * more, the loops swap lists out, take counts beforehand or search again after each call.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <limits>

#include "engine/core/contract.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// The head of a chain of living worlds linked by previousCurrent_, newest first.
World* g_current = nullptr;
// Bounds the rounds of one RunPendingStarts, so that OnStart handlers that keep creating
// components cannot hang the frame; what is left waits for the next call.
constexpr int kMaxStartRounds = 16;

constexpr Contract kWorldOrder{"World::~World",
                               "end worlds in the reverse order of their making; the one made last is the current one"};
constexpr Contract kNoReentrantStep{"World::Step",
                                    "step the world from the main loop only, never from inside its own frame"};
constexpr Contract kInvokeBound{"Component::Invoke",
                                "bind the method with BindMethod before invoking it by name"};
constexpr Contract kInvokeInterval{"Component::InvokeRepeating", "repeat at an interval of more than 0 seconds"};
constexpr Contract kRoutineActive{"Component::StartRoutine",
                                  "start routines on an active, enabled component (from OnStart or later)"};
constexpr Contract kTimeWorld{"Time", "read the clock while a world is current (inside its frame or after making it)"};
}  // namespace

World::World() {
    previousCurrent_ = g_current;
    g_current = this;
}

World::~World() {
    const bool current = Expect(g_current == this, kWorldOrder, "a world ended while another was current");
    // Coroutine handles do not own their frames, so each is destroyed by hand, and while the
    // components its body may refer to still exist. No OnDestroy is called from here;
    // DestroyEverything does that.
    for (auto& r : routines_) r.handle.destroy();
    routines_.clear();
    roots_.clear();
    templates_.clear();
    while (!systems_.empty()) systems_.pop_back();
    if (current) {
        g_current = previousCurrent_;
        return;
    }
    // The worlds made after this one stay; the one made next now comes back to this one's.
    for (World* w = g_current; w; w = w->previousCurrent_)
        if (w->previousCurrent_ == this) {
            // With worlds A, B and C made in that order, ending B links C to A, so that ending C
            // later does not bring back a dead B.
            w->previousCurrent_ = previousCurrent_;
            break;
        }
}

World* World::Current() { return g_current; }

// --- Scenes -------------------------------------------------------------------------------

void World::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

bool World::HasScene(const std::string& name) const { return scenes_.count(name) > 0; }

std::vector<std::string> World::SceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : scenes_) names.push_back(name);
    return names;
}

// Only notes the name, so it can be called from inside a callback; Step makes the switch once all
// gates agree. A second call before then replaces the first.
bool World::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log("unknown scene: " + name);
        return false;
    }
    pendingScene_ = name;
    return true;
}

// Switches at once, so it must not be called while a pass is walking the objects. Load hooks run
// between the two scenes: the old objects are gone, and the name and generation are already the
// new ones.
bool World::LoadSceneNow(const std::string& name) {
    if (!HasScene(name)) {
        Log("unknown scene: " + name);
        return false;
    }
    pendingScene_.clear();  // this load takes the place of one waiting at a gate
    TearDownScene();
    sceneName_ = name;
    ++sceneGeneration_;
    // A paused scene that is left must not leave the next one frozen.
    time_.timeScale = 1.0f;
    for (auto& hook : sceneLoadHooks_) hook(name);
    // A copy, so that the builder being run survives if it registers another one under the same
    // name.
    const SceneBuilder builder = scenes_[name];
    Build([&] { builder(*this); });
    return true;
}

// Unlike TearDownScene, this also takes the objects that survive loads. The systems go last, so
// OnDestroy handlers can still use them.
void World::DestroyEverything() {
    while (!roots_.empty()) DestroyNow(*roots_.back());
    templates_.clear();
    delayedDestroys_.clear();
    destroyQueue_.clear();
    pendingScene_.clear();
    systems_.clear();
}

void World::TearDownScene() {
    // Gathered first because DestroyNow erases from roots_, which would upset a loop over it.
    std::vector<GameObject*> doomed;
    for (auto& root : roots_)
        if (!root->survivesLoads_) doomed.push_back(root.get());
    for (GameObject* obj : doomed) DestroyNow(*obj);
    templates_.clear();
    delayedDestroys_.clear();
    destroyQueue_.clear();
}

// Holds back OnCreate until everything is in place, so that a component can find objects built
// after its own. Calls nest: an Instantiate inside a scene builder raises the depth to 2, and only
// the outer Build runs the held creates.
void World::Build(const std::function<void()>& build) {
    ++buildDepth_;
    build();
    if (--buildDepth_ > 0) return;
    std::vector<Ref<Component>> held;
    // An OnCreate may call Instantiate, whose own Build then fills and empties heldCreates_; the
    // swap keeps this batch apart from it. The entries are Refs, since one OnCreate may remove a
    // later component.
    held.swap(heldCreates_);
    for (auto& ref : held)
        if (Component* c = ref.get(); c && c->gameObject().activeInHierarchy()) RunCreate(*c);
}

// --- Objects --------------------------------------------------------------------------------

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(name);
    GameObject* raw = obj.get();
    raw->world_ = this;
    if (parent) {
        raw->transform_.parent_ = &parent->gameObject().transform_;
        // The object lists own, the transform lists only point. Both must name the child, and
        // DestroyNow has to take it out of both.
        parent->gameObject().children_.push_back(std::move(obj));
        parent->children_.push_back(&raw->transform_);
        raw->RefreshActiveInHierarchy();
    } else {
        roots_.push_back(std::move(obj));
    }
    return raw;
}

// Templates stay out of roots_ and their components are not registered here, so finds do not see
// them and no frame callback reaches them. They last until the scene is torn down.
GameObject* World::CreateTemplate(const std::string& name, Transform* parent) {
    if (parent) return AddTemplateChild(parent->gameObject(), name);
    templates_.push_back(std::make_unique<GameObject>(name));
    return templates_.back().get();
}

std::unique_ptr<GameObject> World::MakeLooseTemplate(const std::string& name) {
    return std::make_unique<GameObject>(name);
}

GameObject* World::AddTemplateChild(GameObject& parent, const std::string& name) {
    auto child = std::make_unique<GameObject>(name);
    GameObject* raw = child.get();
    parent.AdoptLoose(std::move(child));
    return raw;
}

// Lists a parent's components before its children's, which is also the order they are updated in.
// Instantiate calls this inside Build, so no OnCreate can change these vectors during the walk.
void World::Register(GameObject& obj) {
    obj.world_ = this;
    for (auto& c : obj.components_) RegisterComponent(*c);
    for (auto& child : obj.children_) Register(*child);
}

void World::RegisterComponent(Component& c) {
    // Remembers its index, so Unlist can clear the entry without a search. CompactComponents must
    // keep the two in step.
    c.slot_ = components_.size();
    components_.push_back(&c);
    if (c.typeId() >= byType_.size()) byType_.resize(c.typeId() + 1);
    byType_[c.typeId()].push_back(&c);
    pendingStart_.push_back(Ref<Component>(&c));
    if (buildDepth_ > 0) {
        heldCreates_.push_back(Ref<Component>(&c));
    } else if (c.gameObject().activeInHierarchy()) {
        RunCreate(c);
    }
}

void World::RunCreate(Component& c) {
    if (c.created_) return;
    // Set before the call, so that an OnCreate which leads back here does not run twice.
    c.created_ = true;
    c.OnCreate();
}

// Runs the creates still owed in a tree; RunCreate skips those already done. The components are
// listed first because an OnCreate may add more. During a Build it does nothing and leaves them to
// the held list.
void World::CreateHierarchy(GameObject& obj) {
    if (buildDepth_ > 0) return;
    std::vector<Component*> all;
    obj.CollectInChildren<Component>(all, false);
    for (Component* c : all) RunCreate(*c);
}

// Links the copy into the tree without registering it, so the caller can still set it up before
// any of its components hears of it. Copying a copy appends "(Clone)" again.
GameObject* World::PlaceCopy(const GameObject& original, Transform* parent) {
    std::unique_ptr<GameObject> copy = original.CloneTree();
    copy->name = original.name + "(Clone)";
    copy->survivesLoads_ = false;  // a copy belongs to the scene it is made in
    GameObject* raw = copy.get();
    if (parent) {
        parent->gameObject().AdoptLoose(std::move(copy));
    } else {
        roots_.push_back(std::move(copy));
    }
    return raw;
}

GameObject* World::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    GameObject* copy = PlaceCopy(original, parent);
    // World values, also under a parent, and set before Register so that OnCreate already sees the
    // final place.
    copy->transform_.SetPosition(position);
    copy->transform_.SetRotation(rotation);
    Build([&] { Register(*copy); });
    return copy;
}

// Keeps the original's local position and rotation, now relative to the new parent.
GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    GameObject* copy = PlaceCopy(original, parent);
    Build([&] { Register(*copy); });
    return copy;
}

void World::Destroy(Object* target, float delaySeconds) {
    if (!target) return;
    if (delaySeconds > 0) {
        // Due in scaled game time: a delay of 2 asked for at time 10 falls due at 12, and a
        // stopped clock holds it back. The target is not marked until then, so it goes on running
        // and being found.
        delayedDestroys_.push_back({target->Token(), time_.time + delaySeconds});
        return;
    }
    // The mark takes effect at once: finds and callbacks skip the target, and a second request is
    // ignored. The memory is freed later, in ProcessDestroys.
    if (auto* obj = dynamic_cast<GameObject*>(target)) {
        if (obj->destroyRequested_) return;
        obj->destroyRequested_ = true;
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->destroyRequested_) return;
        c->destroyRequested_ = true;
    }
    destroyQueue_.push_back(target->Token());
}

template <class Pred>
static GameObject* FindInTree(GameObject& obj, Pred&& pred, bool includeInactive) {
    // Cuts off the whole subtree. Because the walk comes down from the root, checking activeSelf
    // at each level amounts to checking the whole chain of parents.
    if (obj.destroyRequested() || (!includeInactive && !obj.activeSelf())) return nullptr;
    if (pred(obj)) return &obj;
    for (Transform* child : obj.transform().children())
        if (GameObject* found = FindInTree(child->gameObject(), pred, includeInactive)) return found;
    return nullptr;
}

template <class Pred>
static GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list, Pred&& pred, bool includeInactive) {
    for (const auto& obj : list)
        if (GameObject* found = FindInTree(*obj, pred, includeInactive)) return found;
    return nullptr;
}

// Depth first in root order, a parent before its children; among objects of the same name the
// first one met wins.
GameObject* World::Find(const std::string& name) const {
    return FindIn(roots_, [&](const GameObject& o) { return o.name == name; }, false);
}

GameObject* World::FindIncludingInactive(const std::string& name) const {
    return FindIn(roots_, [&](const GameObject& o) { return o.name == name; }, true);
}

GameObject* World::FindWithTag(const std::string& tag) const {
    return FindIn(roots_, [&](const GameObject& o) { return o.tag == tag; }, false);
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    FindIn(roots_, [&](const GameObject& o) {
        // The walk only visits active objects not marked for destruction.
        if (o.tag == tag) out.push_back(const_cast<GameObject*>(&o));
        // Never accepting a match makes the walk visit the whole tree instead of stopping at the
        // first.
        return false;
    }, false);
    return out;
}

// --- Frame ----------------------------------------------------------------------------------

void World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    // Within a phase, hooks run in the order they were added.
    switch (phase) {
        case FramePhase::Begin: beginHooks_.push_back(std::move(hook)); break;
        case FramePhase::Input: inputHooks_.push_back(std::move(hook)); break;
        case FramePhase::Draw: drawHooks_.push_back(std::move(hook)); break;
        case FramePhase::End: endHooks_.push_back(std::move(hook)); break;
    }
}

void World::AddSceneLoadHook(std::function<void(const std::string&)> hook) { sceneLoadHooks_.push_back(std::move(hook)); }
void World::AddPauseHook(std::function<void(bool)> hook) { pauseHooks_.push_back(std::move(hook)); }
void World::AddFocusHook(std::function<void(bool)> hook) { focusHooks_.push_back(std::move(hook)); }
void World::AddSceneGate(std::function<bool(const std::string&)> gate) { sceneGates_.push_back(std::move(gate)); }

void World::Step(float realSeconds) {
    if (!Expect(!stepping_, kNoReentrantStep, "a frame was asked for inside a frame; it is not stepped")) return;
    stepping_ = true;
    // Clears the flag on every way out, an exception included; otherwise one failed frame would
    // block all later ones.
    struct Stepped {
        bool& stepping;
        ~Stepped() { stepping = false; }
    } stepped{stepping_};
    // These hooks still see the previous frame's clock, which is advanced just below.
    for (auto& hook : beginHooks_) hook();
    // A hitch of 0.5 s counts as 0.1 s with the default limit, which also bounds the number of
    // fixed steps; a negative time counts as 0.
    const float dt = std::clamp(realSeconds, 0.0f, time_.maxDeltaTime);
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    // Comes before the fixed steps, so that a component has its OnStart before its first
    // OnFixedUpdate.
    RunPendingStarts();
    RunFixedSteps();
    // Just before the updates, so OnUpdate sees this frame's input; the fixed steps above ran
    // without it.
    for (auto& hook : inputHooks_) hook();
    RunUpdates();
    RunInvocations();
    RunRoutines();
    ProcessDestroys();
    // The gates are asked again each frame until all agree, and asking stops at the first refusal.
    // Destroys have been handled by now, so no pass is walking the objects that the load frees.
    if (!pendingScene_.empty() &&
        std::all_of(sceneGates_.begin(), sceneGates_.end(), [&](const auto& gate) { return gate(pendingScene_); })) {
        // Moved into a local because LoadSceneNow clears pendingScene_ and takes the name by
        // reference.
        const std::string next = std::exchange(pendingScene_, {});
        LoadSceneNow(next);
    }
    for (auto& hook : drawHooks_) hook();
    for (auto& hook : endHooks_) hook();
    // Renumbers the slots, so it has to wait until no loop is indexing components_.
    CompactComponents();
}

void World::RunPendingStarts() {
    for (int round = 0; round < kMaxStartRounds && !pendingStart_.empty(); ++round) {
        std::vector<Ref<Component>> batch;
        // Components created by an OnStart land in the emptied list and are looked at in the next
        // round, in the same frame.
        batch.swap(pendingStart_);
        pendingStart_.reserve(batch.size());  // most wait on: one allocation, not a growing list
        bool startedAny = false;
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c || c->destroyRequested_) continue;
            if (!c->created_ || !c->isActiveAndEnabled()) {
                pendingStart_.push_back(std::move(ref));  // starts once it is active
                continue;
            }
            c->started_ = true;
            c->OnStart();
            startedAny = true;
        }
        // No OnStart ran, so nothing could have changed: the waiting ones go on waiting (most
        // frames: inactive objects' components wait here).
        if (!startedAny) break;
        // Only components created during this pass get another round.
        bool anyNew = false;
        for (auto& ref : pendingStart_)
            if (ref && ref->created_ && ref->isActiveAndEnabled()) { anyNew = true; break; }
        if (!anyNew) break;
    }
}

void World::RunFixedSteps() {
    static constexpr double kEpsilon = 1e-7;
    // Catches up with game time in whole steps: at time 0.05 with fixedTime 0 and a step of 0.02,
    // it runs steps at 0.02 and 0.04 and leaves 0.01 for later frames. The epsilon keeps a
    // rounding error from putting off a step that is due, and the test for a positive step
    // prevents an endless loop.
    double accumulated = time_.time - time_.fixedTime;
    const double step = time_.fixedDeltaTime;
    while (accumulated + kEpsilon >= step && step > 0) {
        time_.fixedTime += step;
        accumulated -= step;
        time_.inFixedStep = true;
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->BeforeFixedUpdates();
        // Components added during the step lie beyond this count and wait for the next one. The
        // loop goes by index because the vector may grow, and removed components leave null
        // entries.
        const size_t count = components_.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = components_[i];
            if (c && !c->LacksHook(Component::kFixedUpdateHook) && c->started_ && !c->destroyRequested_ && c->isActiveAndEnabled())
                c->OnFixedUpdate();
        }
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->AfterFixedUpdates(time_.fixedDeltaTime);
        time_.inFixedStep = false;
    }
}

void World::RunUpdates() {
    // What an OnUpdate creates is past the count and not started yet, so its first update comes in
    // a later frame.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && !c->LacksHook(Component::kUpdateHook) && c->started_ && !c->destroyRequested_ && c->isActiveAndEnabled())
            c->OnUpdate();
    }
}

// A negative interval marks a single call, and a negative delay counts as 0. The sequence number
// settles the order of calls due at the same moment.
void World::ScheduleInvoke(Component& c, std::string_view method, double delay, double interval) {
    if (!Expect(c.HasMethod(method), kInvokeBound,
                "Trying to invoke method " + std::string(method) + " which this component does not have"))
        return;
    if (interval >= 0)  // repeating: a step of 0 would repeat every millisecond
        Expect(interval > 0, kInvokeInterval, "InvokeRepeating of " + std::string(method) + " every 0 seconds");
    invocations_.push_back({Ref<Component>(&c), std::string(method), time_.time + std::max(0.0, delay),
                            interval, invokeSeq_++});
}

void World::CancelInvokes(const Component& c, std::string_view method, bool allMethods) {
    std::erase_if(invocations_, [&](const Invocation& inv) {
        return inv.target.get() == &c && (allMethods || inv.method == method);
    });
}

bool World::HasInvoke(const Component& c, std::string_view method) const {
    return std::any_of(invocations_.begin(), invocations_.end(),
                       [&](const Invocation& inv) { return inv.target.get() == &c && inv.method == method; });
}

void World::RunInvocations() {
    std::erase_if(invocations_, [](const Invocation& inv) { return !inv.target; });
    // Earliest due first; a call may schedule or cancel others.
    for (int guard = 0; guard < 100000; ++guard) {
        // Searched afresh after each call, since the call may have added or erased entries. The
        // limit of 100000 rounds ends the frame's work even when calls keep scheduling more that
        // are due at once.
        auto best = invocations_.end();
        for (auto it = invocations_.begin(); it != invocations_.end(); ++it) {
            if (!it->target || it->due > time_.time + 1e-9) continue;
            if (best == invocations_.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq))
                best = it;
        }
        if (best == invocations_.end()) break;
        // Copied out because erasing, or a vector that grows during the call, would leave best
        // pointing at nothing valid.
        Ref<Component> target = best->target;
        const std::string method = best->method;
        if (best->interval < 0) {
            invocations_.erase(best);
        } else {
            // Counts on from the due time and not from now, so no repeat is lost: with an interval
            // of 0.5 first due at 1.0, a frame at 2.1 makes the calls for 1.0, 1.5 and 2.0 and
            // leaves the next at 2.5. The floor of a millisecond keeps due moving forward.
            best->due += std::max(best->interval, 1e-3);
            // A new number puts the repeat behind others due at the same time.
            best->seq = invokeSeq_++;
        }
        Component* c = target.get();
        // Asks only that the component is alive and not marked; this loop does not require it to
        // be active or enabled, as updates do.
        if (c && !c->destroyRequested_) c->CallMethod(method);
    }
}

void World::StartRoutine(Component& c, Routine routine) {
    // Release takes the coroutine frame away from the Routine, so from here on each path must
    // either destroy it or hand it to ArmRoutine.
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (!Expect(c.isActiveAndEnabled(), kRoutineActive, "a routine cannot start on an inactive component")) {
        h.destroy();
        return;
    }
    h.resume();
    ArmRoutine(h, Ref<Component>(&c), time_.time);
}

// Takes ownership of the handle: a finished routine, or one whose owner is gone, is destroyed at
// once, and the rest are filed under what they wait for.
void World::ArmRoutine(Routine::Handle h, Ref<Component> owner, double base) {
    if (h.done() || !owner) {
        h.destroy();
        return;
    }
    RoutineWait& w = h.promise().wait;
    // The frame number stops a NextFrame wait from ending in the frame it began: armed in an
    // update of frame 7, it is passed over by that frame's RunRoutines and resumes in frame 8.
    RoutineEntry e{h, std::move(owner), w.kind, 0, time_.frameCount, std::move(w.ready)};
    if (e.kind == RoutineWait::Kind::Seconds) e.wake = base + w.seconds;
    // Kind None counts as due straight away in RunRoutines, so it is filed as a wait for the next
    // frame.
    if (e.kind == RoutineWait::Kind::None) e.kind = RoutineWait::Kind::NextFrame;
    routines_.push_back(std::move(e));
}

void World::StopRoutines(const Component& c) {
    std::erase_if(routines_, [&](RoutineEntry& e) {
        if (e.owner.get() != &c) return false;
        // Erasing the entry would drop only the handle and leak the coroutine's frame.
        e.handle.destroy();
        return true;
    });
}

void World::RunRoutines() {
    std::vector<RoutineEntry> current;
    // Resumed bodies may start routines, which go into the emptied routines_ and are not looked at
    // in this pass.
    current.swap(routines_);
    std::vector<RoutineEntry> waiting;
    for (auto& e : current) {
        Component* owner = e.owner.get();
        // An inactive owner ends its routines for good; they do not pick up again when it is
        // reactivated.
        if (!owner || owner->destroyRequested_ || !owner->isActiveAndEnabled()) {
            e.handle.destroy();
            continue;
        }
        bool due = false;
        double base = time_.time;
        switch (e.kind) {
            case RoutineWait::Kind::Seconds:
                due = e.wake <= time_.time + 1e-9;
                base = e.wake;  // keeps chained waits free of frame drift
                break;
            case RoutineWait::Kind::NextFrame: due = time_.frameCount > e.frame; break;
            case RoutineWait::Kind::Until: due = e.ready && e.ready(); break;
            case RoutineWait::Kind::None: due = true; break;
        }
        // Routines stand still while time is stopped.
        if (time_.timeScale == 0.0f && e.kind != RoutineWait::Kind::Until) due = false;
        if (!due) {
            waiting.push_back(std::move(e));
            continue;
        }
        e.handle.resume();
        // Routines started during this pass were appended to routines_.
        if (e.handle.done()) {
            e.handle.destroy();
        } else {
            RoutineWait& w = e.handle.promise().wait;
            RoutineEntry next{e.handle, e.owner, w.kind, 0, time_.frameCount, std::move(w.ready)};
            // Counted from when the last wait was due: a wait due at 1.0 but resumed at 1.03 is
            // followed by a 0.5 s wait that ends at 1.5, not 1.53.
            if (next.kind == RoutineWait::Kind::Seconds) next.wake = base + w.seconds;
            waiting.push_back(std::move(next));
        }
    }
    // Older routines keep their place ahead of those started during the pass.
    for (auto& e : routines_) waiting.push_back(std::move(e));
    routines_.swap(waiting);
}

void World::ProcessDestroys() {
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (it->due <= time_.time + 1e-9) {
            // The token outlives the object and its target is null once that is gone, so an object
            // destroyed earlier is passed over. Without a delay, Destroy adds only to
            // destroyQueue_, which leaves this loop's iterator valid.
            if (Object* o = it->target->target) Destroy(o);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // A destroy handler may destroy more; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        std::vector<std::shared_ptr<LifeToken>> batch;
        batch.swap(destroyQueue_);
        for (auto& token : batch) {
            Object* o = token->target;
            // A parent earlier in the batch may have taken this object with it.
            if (!o) continue;
            if (auto* obj = dynamic_cast<GameObject*>(o)) DestroyNow(*obj);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(*c);
        }
    }
}

void World::DestroyComponentNow(Component& c) {
    GameObject& owner = c.gameObject();
    c.destroyRequested_ = true;
    // A component that never had its OnCreate gets no OnDestroy either.
    if (c.created_) c.OnDestroy();
    CancelInvokes(c, {}, true);
    StopRoutines(c);
    Unlist(c);
    // Frees the component, so c must not be touched after this.
    std::erase_if(owner.components_, [&](const auto& p) { return p.get() == &c; });
}

void World::DestroyNow(GameObject& obj) {
    obj.destroyRequested_ = true;
    std::vector<Component*> all;
    obj.CollectInChildren<Component>(all, true);
    // All the handlers run before anything is unlisted or freed, so each can still reach the other
    // components of the tree.
    for (Component* c : all) {
        c->destroyRequested_ = true;
        if (c->created_) c->OnDestroy();
    }
    for (Component* c : all) {
        CancelInvokes(*c, {}, true);
        StopRoutines(*c);
        Unlist(*c);
    }
    // Unlink and free the tree.
    if (Transform* parent = obj.transform_.parent_) {
        auto& siblings = parent->children_;
        // The plain pointer goes first, as the next erase frees obj together with its transform
        // and children.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &obj.transform_), siblings.end());
        std::erase_if(parent->owner_->children_, [&](const auto& p) { return p.get() == &obj; });
    } else {
        std::erase_if(roots_, [&](const auto& p) { return p.get() == &obj; });
    }
}

void World::Unlist(Component& c) {
    // A component that was never registered, such as a template's, fails this check and changes no
    // list.
    if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
        // The entry is emptied and not erased, because a loop may be walking components_ by index
        // and later entries must not shift.
        components_[c.slot_] = nullptr;
        ++removedComponents_;
        TypeList& ofType = byType_[c.typeId()];
        if (const auto it = std::find(ofType.begin(), ofType.end(), &c); it != ofType.end()) ofType.erase(it);
    }
    c.slot_ = static_cast<size_t>(-1);
}

void World::CompactComponents() {
    // Puts off the pass until it pays: 10 gaps among 1000 entries wait, while 64 gaps, or 5 among
    // 20, are closed.
    if (removedComponents_ < 64 && removedComponents_ * 4 < components_.size()) return;
    std::erase(components_, nullptr);
    // Each remaining component gets its new index; with a stale one, Unlist would miss it and
    // leave a dangling pointer in the list.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
    removedComponents_ = 0;
}

void World::NotifyApplicationPause(bool paused) {
    // A redirect takes over the whole notice: hooks and components hear nothing until
    // DeliverApplicationPause is called.
    if (pauseRedirect_) return pauseRedirect_(paused);
    DeliverApplicationPause(paused);
}

void World::RedirectApplicationPauses(std::function<void(bool)> to) { pauseRedirect_ = std::move(to); }

void World::DeliverApplicationPause(bool paused) {
    for (auto& hook : pauseHooks_) hook(paused);
    // As in the updates, components added by a handler are not told.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && !c->destroyRequested_ && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

void World::NotifyApplicationFocus(bool focused) {
    // Works as for pauses: with a redirect set, only DeliverApplicationFocus reaches the hooks and
    // components.
    if (focusRedirect_) return focusRedirect_(focused);
    DeliverApplicationFocus(focused);
}

void World::RedirectApplicationFocus(std::function<void(bool)> to) { focusRedirect_ = std::move(to); }

void World::DeliverApplicationFocus(bool focused) {
    for (auto& hook : focusHooks_) hook(focused);
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && !c->destroyRequested_ && c->isActiveAndEnabled()) c->OnApplicationFocus(focused);
    }
}

// --- Time -----------------------------------------------------------------------------------

namespace Time {
// With no world the clock reads as a world's before its first frame.
static TimeState& S() {
    if (World* world = World::Current()) return world->time();
    Expect(false, kTimeWorld, "the clock was read with no world");
    static TimeState none;
    // Reset on each read, so that a time scale set while there is no world does not linger.
    none = TimeState{};
    return none;
}
// Inside a fixed step this is that step's own time, which can lie behind the frame's: 0.02 and
// then 0.04 in a frame at 0.05.
float time() { return static_cast<float>(S().inFixedStep ? S().fixedTime : S().time); }
float deltaTime() { return S().inFixedStep ? S().fixedDeltaTime : S().deltaTime; }
float fixedDeltaTime() { return S().fixedDeltaTime; }
float unscaledTime() { return static_cast<float>(S().unscaledTime); }
float unscaledDeltaTime() { return S().unscaledDeltaTime; }
float timeScale() { return S().timeScale; }
// Negative scales become 0, so game time can stop but never run backwards.
void SetTimeScale(float scale) { S().timeScale = std::max(0.0f, scale); }
uint64_t frameCount() { return S().frameCount; }
}  // namespace Time

}  // namespace engine
