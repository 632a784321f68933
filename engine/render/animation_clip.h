#pragma once
// What an animator state plays: sprite frames at a frame rate, tweened pose keys (offset,
// rotation, scale relative to the object's own pose) and events that call a bound method of
// the object's components by name at a time in the clip.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace engine {

struct PoseKey {
    float time = 0;
    Vec3 offset{};          // added to the local position
    float rotation = 0;     // degrees about z, added
    Vec3 scale{1, 1, 1};    // multiplies the local scale
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    float floatParameter = 0;
};

struct AnimationClip {
    std::string name;
    std::vector<SpritePtr> frames;
    float frameRate = 12.0f;
    std::vector<PoseKey> poses;   // sorted by time
    std::vector<AnimationEvent> events;
    bool loop = true;
    float length = 0;  // 0: from the frames or the last key

    float Length() const;
    // The frame shown at `t` seconds into the clip (null without frames).
    SpritePtr FrameAt(float t) const;
    // The pose at `t`, interpolated linearly between keys.
    PoseKey PoseAt(float t) const;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
