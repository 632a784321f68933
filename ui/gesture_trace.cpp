/*
 * Plays a gesture's drawing as a loop of pre-made pictures. Each update reads the gesture name
 * from the label, restarts the clock when the name has changed, and puts the picture FrameAt picks
 * on the Image. GestureTraceFrames builds the pictures for a name on first request and keeps them
 * in a static map.
 */
#include "ui/gesture_trace.h"

#include <cmath>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/gesture_sketch.h"

namespace Arcwyn::UI {

namespace {
constexpr int kTracePixels = 128;
}

const std::vector<engine::SpritePtr>& GestureTraceFrames(const std::string& gestureName) {
    static std::map<std::string, std::vector<engine::SpritePtr>> made;
    if (auto it = made.find(gestureName); it != made.end()) return it->second;
    std::vector<engine::SpritePtr> frames;
    const std::span<const Gestures::Point> drawing = ShippedDrawing(gestureName);
    if (!drawing.empty()) {
        for (int i = 1; i <= GestureTrace::kFrames; ++i) {
            const float fraction = static_cast<float>(i) / GestureTrace::kFrames;
            // The span is captured by value but still points into the static map of shipped
            // drawings, so no points are copied per frame.
            frames.push_back(engine::Sprite::Painted(kTracePixels, kTracePixels, [drawing, fraction] {
                return DrawGesturePart(drawing, kTracePixels, fraction);
            }));
        }
    }
    // An empty list is kept for unknown names too. The returned reference survives later
    // additions, since a std::map does not move its elements.
    return made.emplace(gestureName, std::move(frames)).first->second;
}

int GestureTrace::FrameAt(float seconds) {
    const float t = std::fmod(std::max(0.0f, seconds), kDrawSeconds + kHoldSeconds);
    if (t >= kDrawSeconds) return kFrames;
    // Drawing uses frames 1 to 15 and leaves 16 to the hold: 0.75 seconds gives 1 + int(7.5) = 8,
    // and 1.45 gives 15. Callers subtract 1 to get an index.
    return 1 + static_cast<int>(t / kDrawSeconds * (kFrames - 1));
}

void GestureTrace::OnUpdate() {
    const engine::Text* name = label.get();
    auto* image = gameObject().GetComponent<engine::Image>();
    if (!name || !image) return;
    if (name->text != shown_) {
        shown_ = name->text;
        clock_ = 0;
    }
    clock_ += engine::Time::unscaledDeltaTime();
    const std::vector<engine::SpritePtr>& frames = GestureTraceFrames(shown_);
    image->enabled = !frames.empty();
    if (!frames.empty()) image->sprite = frames[static_cast<size_t>(FrameAt(clock_) - 1)];
}

}  // namespace Arcwyn::UI
