/*
 * Folds the canvas groups from an object up to its root into one GroupState, which stays at its
 * neutral defaults when no group is found.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/core/state_digest.h"

namespace engine {

GroupState GroupStateOf(const GameObject& object) {
    GroupState s;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject().components()) {
            const CanvasGroup* g = ComponentAs<CanvasGroup>(c.get());
            if (!g || g->destroyRequested() || !g->enabled) continue;
            // Clamped before multiplying: 0.5 under 0.5 gives 0.25, and an alpha of 3 counts as 1.
            s.alpha *= Clamp01(g->alpha);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the whole component loop, so groups beside the ignoring one still count.
        if (stop) break;
    }
    return s;
}

void CanvasGroup::DigestState(StateDigest& digest) const {
    digest.Value(alpha);
    digest.Value(interactable);
    digest.Value(blocksRaycasts);
}

}  // namespace engine
