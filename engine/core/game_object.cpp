/*
 * Keeps a tree of game objects consistent while objects are switched on and off, moved, given
 * components and copied. An owned child is recorded twice, as an owning pointer in its parent's
 * children_ and as a link between the two transforms, so moving or adopting one updates both.
 * Objects in a world report new components and activation to it, while copies are built through
 * the Loose functions, which involve no world.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/contract.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string name_) : name(std::move(name_)) {}

GameObject::~GameObject() {
    // Children go first so that their transforms never point at a dead parent.
    children_.clear();
    components_.clear();
}

// Reads the parent's cached flag instead of walking up, so the parent must already be right before
// the recursion goes down. An object with its own flag on under an inactive parent gets false, and
// so does its subtree.
void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    activeInHierarchy_ = active_ && (!parent || parent->gameObject().activeInHierarchy_);
    for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    const bool wasActive = activeInHierarchy();
    active_ = active;
    RefreshActiveInHierarchy();
    if (!world_) return;
    if (!active && wasActive) {
        // Routines end with deactivation, as their owners stop running.
        std::vector<Component*> all;
        // The refresh above has already turned this tree's flags off, so without true the
        // collection would come back empty.
        CollectInChildren<Component>(all, true);
        for (Component* c : all) world_->StopRoutines(*c);
    } else if (active && activeInHierarchy()) {
        // Reached only when every ancestor is active too; switching on below an inactive parent
        // changes just the flags.
        world_->CreateHierarchy(*this);
    }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (world_) world_->RegisterComponent(ref);
}

void GameObject::Reparent(GameObject* newParent) {
    Transform* oldParent = transform_.parent_;
    // Holds the object between the two lists: erasing its owning pointer without moving it here
    // first would destroy the object being moved.
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
        if (it != list.end()) {
            self = std::move(*it);
            list.erase(it);
        }
    };
    if (oldParent) {
        take(oldParent->owner_->children_);
        auto& siblings = oldParent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &transform_), siblings.end());
    } else if (world_) {
        take(world_->roots_);
        if (!self) take(world_->templates_);
    }
    transform_.parent_ = newParent ? &newParent->transform_ : nullptr;
    RefreshActiveInHierarchy();
    if (!self) return;  // a loose object (not owned by a scene yet) only changes its link
    if (newParent) {
        newParent->children_.push_back(std::move(self));
        newParent->transform_.children_.push_back(&transform_);
    } else if (world_) {
        world_->roots_.push_back(std::move(self));
    }
}

void GameObject::BroadcastMessage(std::string_view method, float argument) {
    // Gathered before the first call, so components that a called method adds do not get this
    // message.
    std::vector<Component*> all;
    CollectInChildren<Component>(all, false);
    for (Component* c : all) c->CallMethod(method, argument);
}

void GameObject::DontDestroyOnLoad() {
    static constexpr Contract kRootOnly{"GameObject::DontDestroyOnLoad",
                                        "keep a root object across loads; a child goes with its root"};
    if (Expect(!transform_.parent_, kRootOnly, name + " is no root object and cannot outlive its scene"))
        survivesLoads_ = true;
}

namespace {

struct TreeMap final : RefVisitor {
    std::unordered_map<Object*, Object*> map;
    Object* Map(Object* original) override {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
};

}  // namespace

std::unique_ptr<GameObject> GameObject::CopyNode(const GameObject& src, std::unordered_map<Object*, Object*>& map) {
    auto copy = std::make_unique<GameObject>(src.name);
    copy->tag = src.tag;
    copy->layer = src.layer;
    copy->SetActive(src.activeSelf());
    Transform& t = copy->transform();
    t.SetLocalPosition(src.transform().localPosition());
    t.SetLocalRotation(src.transform().localRotation());
    t.SetLocalScale(src.transform().localScale());
    map[const_cast<GameObject*>(&src)] = copy.get();
    for (const auto& c : src.components()) {
        auto cc = c->CloneComponent();
        map[c.get()] = cc.get();
        copy->AttachLoose(std::move(cc));
    }
    for (const Transform* child : src.transform().children()) {
        auto cc = CopyNode(child->gameObject(), map);
        copy->AdoptLoose(std::move(cc));
    }
    return copy;
}

std::unique_ptr<GameObject> GameObject::CloneTree() const {
    TreeMap map;
    auto copy = CopyNode(*this, map.map);
    std::vector<Component*> all;
    copy->CollectInChildren<Component>(all, true);
    // References are remapped in a second pass, once the whole tree is in the map: a root
    // component may point at a child that CopyNode had not yet copied when it cloned that
    // component.
    for (Component* c : all) c->VisitRefs(map);
    return copy;
}

void GameObject::AttachLoose(std::unique_ptr<Component> c) {
    c->owner_ = this;
    components_.push_back(std::move(c));
}

void GameObject::AdoptLoose(std::unique_ptr<GameObject> child) {
    child->transform_.parent_ = &transform_;
    transform_.children_.push_back(&child->transform_);
    // Comes after the parent link, which it reads. The child was refreshed as a root while being
    // copied, so below an inactive parent its flag and its descendants' turn off here.
    child->RefreshActiveInHierarchy();
    children_.push_back(std::move(child));
}

}  // namespace engine
