#pragma once
// Turns real time into whole game frames of one fixed length. A windowed run steps the same
// 1/60 s frames a headless run and a replay step, so that what was played on screen plays the
// same again anywhere. A frame comes due a little early rather than a little late, so that a
// display's own 60 Hz jitter gives one frame per refresh; after a stall the game catches up
// a few frames and lets the rest go (the game slows down rather than leaping).
namespace engine {

class FramePacer {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr int kMaxCatchUp = 4;

    // Adds `realSeconds` that passed; returns the frames to step now (0 … kMaxCatchUp).
    int Advance(double realSeconds);
    // Real seconds until the next frame comes due (0 if one is due).
    double untilNextFrame() const;

private:
    static constexpr double kEarly = kFrameSeconds * 0.1;
    double owed_ = 0;  // real time not yet turned into frames
};

}  // namespace engine
