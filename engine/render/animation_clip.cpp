/*
 * Answers what a clip shows at a given moment and how long one pass of it lasts. Times are not
 * folded for loops here, so a looping caller passes in a time already folded.
 */
#include "engine/render/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AnimationClip::Length() const {
    // A set length wins; otherwise the longest part counts: 6 frames at 12 per second give 0.5,
    // and an event at 0.8 raises that to 0.8.
    if (length > 0) return length;
    float l = 0;
    if (!frames.empty() && frameRate > 0) l = static_cast<float>(frames.size()) / frameRate;
    if (!poses.empty()) l = std::max(l, poses.back().time);
    for (const AnimationEvent& e : events) l = std::max(l, e.time);
    return l;
}

SpritePtr AnimationClip::FrameAt(float t) const {
    if (frames.empty()) return nullptr;
    const auto n = static_cast<long>(frames.size());
    const long i = std::clamp(static_cast<long>(std::floor(std::max(t, 0.0f) * frameRate)), 0L, n - 1);
    return frames[static_cast<size_t>(i)];
}

PoseKey AnimationClip::PoseAt(float t) const {
    if (poses.empty()) return {t};
    if (t <= poses.front().time) return poses.front();
    if (t >= poses.back().time) return poses.back();
    // Both ends have returned above, so the key found has one before it and lies strictly after t.
    const auto next = std::upper_bound(poses.begin(), poses.end(), t, [](float v, const PoseKey& k) { return v < k.time; });
    const PoseKey& b = *next;
    const PoseKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float u = span > 0 ? (t - a.time) / span : 1.0f;
    auto mix = [u](Vec3 x, Vec3 y) { return x + (y - x) * u; };
    return {t, mix(a.offset, b.offset), Lerp(a.rotation, b.rotation, u), mix(a.scale, b.scale)};
}

}  // namespace engine
