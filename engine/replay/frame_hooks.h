#pragma once
// What the recorder and the replayer share: hooks into a world's frames that reach their
// owner's state only while it lives. `H` has a `World* world` (null once its owner is gone)
// and Begin() and End(), called at the start and the end of every frame.
#include <memory>

#include "engine/core/world.h"

namespace engine {

// A callable that gives the state while its owner lives, else null.
template <class H>
auto LiveHooks(const std::shared_ptr<H>& hooks) {
    return [weak = std::weak_ptr<H>(hooks)]() -> H* {
        auto h = weak.lock();
        return h && h->world ? h.get() : nullptr;
    };
}

template <class H>
void HookFrameEnds(World& world, const std::shared_ptr<H>& hooks) {
    world.AddFrameHook(FramePhase::Begin, [live = LiveHooks(hooks)] {
        if (H* h = live()) h->Begin();
    });
    world.AddFrameHook(FramePhase::End, [live = LiveHooks(hooks)] {
        if (H* h = live()) h->End();
    });
}

}  // namespace engine
