/*
 * Turns a sprite path and pivot into a shared sprite, reading the PNG only until a load succeeds.
 */
#include "scenes/survival_sprites.h"

#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/render/image.h"

using namespace engine;

namespace survival {

SpritePtr LoadSprite(const std::string& path, Vec2 pivot) {
    static std::map<std::pair<std::string, std::pair<float, float>>, SpritePtr> cache;
    // The pivot is part of the key because it is fixed at load: one picture with two pivots makes
    // two entries.
    const auto key = std::make_pair(path, std::make_pair(pivot.x, pivot.y));
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    std::string error;
    SpritePtr sprite = Sprite::FromPngFile(Resources::PathOf("sprites/" + path + ".png"), 72.0f, pivot, &error);
    // A failure is not cached, so the next call tries the file again.
    if (!sprite) {
        Log("missing sprite " + path + ": " + error);
        return nullptr;
    }
    cache[key] = sprite;
    return sprite;
}

}  // namespace survival
