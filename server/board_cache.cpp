/*
 * Keeps one rendered answer per kind and renders outside the mutex, with a generation counter
 * telling Get whether Invalidate ran in the meantime. Peek reads the same slots but never renders.
 */
#include "server/board_cache.h"

namespace leaderboard {

std::shared_ptr<const std::string> BoardCache::Get(Kind kind, const std::function<std::string()>& render,
                                                   Clock::time_point now) {
    if (maxAge_.count() <= 0) return std::make_shared<const std::string>(render());
    Slot& slot = slots_[static_cast<size_t>(kind)];
    uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (slot.body && now - slot.madeAt < maxAge_) return slot.body;
        generation = generation_;
    }
    // Unlocked, so a slow render does not hold up Peek or Invalidate. Readers that miss together
    // each render their own copy.
    auto body = std::make_shared<const std::string>(render());
    std::lock_guard lock(mutex_);
    // A save while this was rendered may be missing from it: hand it out once, do not keep it.
    if (generation == generation_) slot = {body, now};
    return body;
}

std::shared_ptr<const std::string> BoardCache::Peek(Kind kind, Clock::time_point now) {
    if (maxAge_.count() <= 0) return nullptr;
    std::lock_guard lock(mutex_);
    const Slot& slot = slots_[static_cast<size_t>(kind)];
    return slot.body && now - slot.madeAt < maxAge_ ? slot.body : nullptr;
}

void BoardCache::Invalidate() {
    std::lock_guard lock(mutex_);
    ++generation_;
    // Readers still holding a body keep it alive through their own pointer.
    for (Slot& slot : slots_) slot.body.reset();
}

}  // namespace leaderboard
