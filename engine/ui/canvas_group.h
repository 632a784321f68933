#pragma once
// Opacity and interaction for a whole UI subtree. Groups multiply down the tree: a child is
// as transparent as the product of its groups' alphas, interactable only when every group
// above it is, and blocks pointer rays only when every group above it does (unless a group
// ignores its parents).
#include "engine/core/component.h"

namespace engine {

class GameObject;

class CanvasGroup : public ComponentT<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    void DigestState(StateDigest& digest) const override;
};

struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// The combined state of every enabled group on the object and its ancestors.
GroupState GroupStateOf(const GameObject& object);

}  // namespace engine
