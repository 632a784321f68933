#pragma once
// Runs the game's audio on SDL's disk driver, which writes every mixed sample to a file, and
// reads back what a player would have heard. The driver runs a few times faster than real
// time; tests keep their frames in step with its clock (FollowClock), so that a sound started
// at a frame lands in the file right after the frames mixed until then.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class AudioCapture {
public:
    AudioCapture();
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    bool ok() const { return ok_; }
    int rate() const { return rate_; }
    // Sample frames mixed so far: where a sound started now will begin in the file.
    uint64_t Now() const;
    // Waits until the mixer has produced the sound of `seconds` since the capture began.
    void FollowClock(double seconds) const;
    // Closes the device and reads what it played: one value per frame, left and right averaged.
    std::vector<float> Finish();

private:
    std::string file_;
    bool ok_ = false;
    int rate_ = 0;
};

// Sound measures over frames [from, to) of a capture.
double Rms(const std::vector<float>& s, uint64_t from, uint64_t to);
double PeakAbs(const std::vector<float>& s, uint64_t from, uint64_t to);
// The first frame at or after `from` whose level reaches `threshold`, or s.size().
uint64_t FirstLoud(const std::vector<float>& s, uint64_t from, float threshold);

}  // namespace testing_support
