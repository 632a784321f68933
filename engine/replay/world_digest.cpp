#include "engine/replay/world_digest.h"

#include <cstdint>
#include <cstdio>

#include "engine/core/random.h"
#include "engine/core/state_digest.h"
#include "engine/core/world.h"

namespace engine {

namespace {

void HashObject(StateDigest& h, const GameObject& obj) {
    if (obj.destroyRequested() || !obj.inStateDigest()) return;
    h.Text(obj.name);
    h.Text(obj.tag);
    h.Value(obj.layer);
    h.Value(obj.activeSelf());
    const Transform& t = obj.transform();
    h.Value(t.localPosition());
    h.Value(t.localRotation());
    h.Value(t.localScale());
    for (const auto& c : obj.components()) {
        if (c->destroyRequested() || !c->InStateDigest()) continue;
        h.Value(c->enabled);
        c->DigestState(h);
    }
    h.Value(static_cast<uint64_t>(t.children().size()));
    for (const Transform* child : t.children()) HashObject(h, child->gameObject());
}

}  // namespace

std::string WorldDigest(const World& world) {
    StateDigest h;
    const TimeState& time = world.time();
    h.Value(time.frameCount);
    h.Value(time.time);
    h.Value(time.fixedTime);
    h.Value(time.timeScale);
    h.Value(Random::Save());
    // The scene's roots in their order, then those kept across loads: a replay that begins at a
    // later load makes such a root again while it builds the scene, after the scene's own.
    for (const bool kept : {false, true})
        for (const auto& root : world.roots())
            if (root->survivesLoads() == kept) HashObject(h, *root);
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h.hash()));
    return out;
}

}  // namespace engine
