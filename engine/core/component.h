#pragma once
// A component: the unit of game code attached to a game object. The engine calls the hooks
// below in the frame order of World::Step.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class StateDigest;
class World;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);  // copies settings, not identity, timers or routines
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    bool enabled = true;
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Life-cycle hooks. The engine's own OnUpdate, OnFixedUpdate and OnGui (a type that has
    // none of its own) note that the type has none, so the frame passes its components by
    // from then on: an override never calls them.
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnUpdate();
    virtual void OnFixedUpdate();
    virtual void OnTriggerEnter(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter(Collider2D& /*other*/) {}
    virtual void OnClick() {}
    virtual void OnGui();
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The player looks away (false: the window lost the focus, the phone is held upright) or back.
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnDestroy() {}

    // Deep copy for templates; the copy has no owner yet.
    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    // What this component adds to the world's state digest (engine/core/state_digest.h): the
    // values of its state that decide how the game goes on, beyond its object's name, tag,
    // layer, active flag and transform, which the digest takes itself.
    virtual void DigestState(StateDigest& /*digest*/) const {}
    // False for a component that plays instead of the player (the autoplay bot), which a replay
    // runs without: it stays out of the digest altogether.
    virtual bool InStateDigest() const { return true; }

    // References from this component into its own object tree, remapped when the tree is copied.
    // Components that hold such references visit them here.
    virtual void VisitRefs(class RefVisitor& /*visitor*/) {}

    // Invocation by name: operations registered with BindMethod may be invoked later.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float intervalSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    // Calls a bound method now; false when this component has no method of that name.
    bool CallMethod(std::string_view method, float argument = 0.0f);
    bool HasMethod(std::string_view method) const;

    // Routines: C++20 coroutines owned by this component, run until they end or it dies.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    bool started() const { return started_; }
    bool destroyRequested() const { return destroyRequested_; }

    // The component's most derived type as a small number of the process's own, 1 and up
    // (engine/core/component_cast.h looks components up by it).
    uint32_t typeId() const {
        if (!typeId_) typeId_ = TypeNumberOf(*this);
        return typeId_;
    }
    // The per-frame hooks, and whether this component's type is known to have none of its own.
    enum Hook : uint8_t { kUpdateHook = 1, kFixedUpdateHook = 2, kGuiHook = 4 };
    bool LacksHook(Hook hook) const {
        const uint32_t type = typeId();
        return type < hooklessTypes_.size() && (hooklessTypes_[type] & hook);
    }

protected:
    template <class T>
    void BindMethod(std::string name, void (T::*fn)()) {
        methods_.push_back({std::move(name), [fn](Component& c, float) { (static_cast<T&>(c).*fn)(); }});
    }
    template <class T>
    void BindMethod(std::string name, void (T::*fn)(float)) {
        methods_.push_back({std::move(name), [fn](Component& c, float a) { (static_cast<T&>(c).*fn)(a); }});
    }

private:
    friend class GameObject;
    friend class World;
    static uint32_t TypeNumberOf(const Component& c);
    void NoteLacks(Hook hook) const;
    inline static std::vector<uint8_t> hooklessTypes_;  // by type number: the hooks it lacks
    struct BoundMethod {
        std::string name;
        std::function<void(Component&, float)> call;
    };
    GameObject* owner_ = nullptr;
    std::vector<BoundMethod> methods_;
    size_t slot_ = static_cast<size_t>(-1);  // index in the world's component list
    mutable uint32_t typeId_ = 0;            // 0: not asked for yet (a copy asks again)
    bool created_ = false;
    bool started_ = false;
    bool destroyRequested_ = false;
};

// Gives a component its copy operation. Use as: class Foo : public ComponentT<Foo> { ... }.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// Remaps Ref fields when an object tree is copied: a reference into the copied tree is turned
// into a reference to the copy's counterpart; references outside the tree stay.
class RefVisitor {
public:
    virtual ~RefVisitor() = default;
    virtual Object* Map(Object* original) = 0;
    template <class T>
    void operator()(Ref<T>& ref) {
        if (T* t = ref.get()) ref = Ref<T>(static_cast<T*>(Map(t)));
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) {
        for (auto& r : refs) (*this)(r);
    }
};

}  // namespace engine
