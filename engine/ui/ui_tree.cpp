/*
 * Walks the canvases and hands each object it reaches to a visitor, with frame, group state and
 * clip already worked out. ForEachUiNode gathers and sorts the outermost canvases, then starts
 * Visit at each root. Visit derives each child's values from its parent's node, so siblings do not
 * affect one another.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_list.h"

namespace engine {

namespace {

GroupState Combine(const GroupState& outer, const GameObject& obj) {
    GroupState s = outer;
    for (const auto& c : obj.components()) {
        const CanvasGroup* g = ComponentAs<CanvasGroup>(c.get());
        if (!g || g->destroyRequested() || !g->enabled) continue;
        // Drops the ancestors' state and also that of earlier groups on this same object.
        if (g->ignoreParentGroups) s = {};
        // Alphas multiply: 0.5 inside 0.5 gives 0.25.
        s.alpha *= Clamp01(g->alpha);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

void Visit(const UiNode& node, const std::function<void(const UiNode&)>& visit) {
    visit(node);
    // Narrowed after the visit, so a list clips its children but not itself; nested lists
    // intersect.
    Rect clip = node.clip;
    if (const ScrollList* list = node.object->GetComponent<ScrollList>(); list && list->enabled)
        clip = clip.Intersect(node.frame.rect);
    for (Transform* child : node.object->transform().children()) {
        GameObject& obj = child->gameObject();
        // An inactive child hides its whole subtree.
        if (!obj.activeSelf()) continue;
        Visit({&obj, node.canvas, ChildFrame(node.frame, obj), Combine(node.group, obj), clip}, visit);
    }
}

}  // namespace

void ForEachUiNode(World& world, const std::function<void(const UiNode&)>& visit) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::ActiveIn(world)) {
        const Transform* parent = c->transform().parent();
        // A canvas inside another canvas is drawn as part of it.
        if (parent && const_cast<GameObject&>(parent->gameObject()).GetComponentInParent<Canvas>()) continue;
        canvases.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep the order ActiveIn gave them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) {
        GameObject& root = c->gameObject();
        const UiFrame frame = CanvasFrame(*c);
        Visit({&root, c, frame, GroupStateOf(root), frame.rect}, visit);
    }
}

}  // namespace engine
