/*
 * Keeps the arrival listeners in one list and calls them in order of subscription; none is ever
 * removed, so whatever a callback captures must outlive it.
 */
#include "engine/platform/resource_packs.h"

#include <utility>
#include <vector>

namespace engine::ResourcePacks {

namespace {
std::vector<std::function<void()>>& Listeners() {
    static std::vector<std::function<void()>> listeners;
    return listeners;
}
}  // namespace

void AddArrivalListener(std::function<void()> listener) {
    if (listener) Listeners().push_back(std::move(listener));
}

void FilesArrived() {
    for (const auto& listener : Listeners()) listener();
}

}  // namespace engine::ResourcePacks
