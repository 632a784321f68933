#pragma once
// A scene object: a name, tag, layer, active flag, transform, components and child objects.
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_cast.h"
#include "engine/core/transform.h"

namespace engine {

class World;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return active_; }
    // Active itself and every ancestor: a flag that SetActive and re-parenting keep.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // True for objects of the live scene; false for templates, which never run.
    bool isLive() const { return world_ != nullptr; }
    World* world() const { return world_; }
    bool destroyRequested() const { return destroyRequested_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyRequested_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyRequested_) out.push_back(t);
        return out;
    }
    // Self first, then descendants depth first. Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Sends a named message with one float to every component of this object and its
    // descendants; components without a method of that name are skipped.
    void BroadcastMessage(std::string_view method, float argument);

    // Marks the object to survive scene loads (only root objects can).
    void DontDestroyOnLoad();
    bool survivesLoads() const { return survivesLoads_; }
    // Leaves the object and its children out of the state digest (engine/replay/world_digest.h):
    // something that is not part of the run being played (the viewer's bar over a watched run).
    void LeaveOutOfStateDigest() { outOfStateDigest_ = true; }
    bool inStateDigest() const { return !outOfStateDigest_; }

    // Deep copy of this object tree (components with their field values); the copy is not live.
    std::unique_ptr<GameObject> CloneTree() const;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    void AttachLoose(std::unique_ptr<Component> c);
    void AdoptLoose(std::unique_ptr<GameObject> child);
    static std::unique_ptr<GameObject> CopyNode(const GameObject& src, std::unordered_map<Object*, Object*>& map);
    void Reparent(GameObject* newParent);
    // Sets activeInHierarchy from the own flag and the parent's, for this tree.
    void RefreshActiveInHierarchy();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;  // owned children, same order as transform
    World* world_ = nullptr;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool survivesLoads_ = false;
    bool outOfStateDigest_ = false;
};

}  // namespace engine
