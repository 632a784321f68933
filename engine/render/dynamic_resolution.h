#pragma once
// The scale a frame is drawn at (of each side of the picture), chosen as frames go, the way phone
// games keep their pace on a weak device: while frames run late the picture is drawn at fewer
// pixels (and scaled up to the screen), and after a long while of frames on time it tries more
// pixels again. The browser build feeds it the time between its drawn frames.
//
// Hysteresis: a step down needs a tenth of one second's frames to run late; a step up needs five
// seconds without more than one late frame in any second, and a step up that runs late at once
// doubles that wait before the next try (up to about five minutes), so a device that cannot
// keep the larger picture does not stutter every few seconds.
#include <array>
#include <optional>

namespace engine {

class DynamicResolution {
public:
    // The scales a frame can be drawn at, largest first; the last keeps text readable on a phone.
    static constexpr std::array<float, 4> kLevels{1.0f, 0.8f, 0.65f, 0.5f};
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // A frame that comes this much after the previous one missed its turn at 60 frames a second.
    static constexpr double kLateSeconds = kFrameSeconds * 1.25;
    // Longer than this between two frames is a stall (a hidden page, a scene being loaded), not a
    // frame running late: the second being counted starts again.
    static constexpr double kStallSeconds = 0.25;
    static constexpr int kWindowFrames = 60;   // frames judged together (a second)
    static constexpr int kLateToStepDown = 6;   // late frames in a window that step down (a tenth)
    static constexpr int kCalmLate = 1;         // at most this many late frames in a calm window
    static constexpr int kFirstUpWait = 300;    // calm frames before a step up
    static constexpr int kLongestUpWait = kFirstUpWait * 64;

    // Starts at `startLevel` of kLevels (the full picture unless told, e.g. where the last run
    // ended up); `fixed` holds one scale for good instead.
    explicit DynamicResolution(std::optional<float> fixed = std::nullopt, size_t startLevel = 0);

    float scale() const { return fixed_ ? *fixed_ : kLevels[level_]; }
    size_t level() const { return level_; }
    // The time since the previous drawn frame; answers the new scale when it changes.
    std::optional<float> OnFrame(double secondsSincePrevious);

private:
    void StartWindow();

    std::optional<float> fixed_;
    size_t level_ = 0;
    int frames_ = 0, late_ = 0;  // in the current window
    int calmFrames_ = 0;         // frames in calm windows since the last change
    int upWait_ = kFirstUpWait;
    bool justRaised_ = false;    // the last change was a step up, and no window has passed since
};

}  // namespace engine
