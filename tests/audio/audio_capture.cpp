/*
 * Records the game's mixed sound to a raw file through SDL's disk driver and measures the samples.
 * The constructor opens the audio, FollowClock lets a test wait for a moment on the mixer's clock,
 * and Finish closes the device and returns the recording as mono. The measuring functions take
 * frame positions on that same clock.
 */
#include "tests/audio/audio_capture.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/audio.h"
#include "engine/platform/data_folder.h"
#include "tests/support/test_support.h"

namespace testing_support {

AudioCapture::AudioCapture() : file_(MakeTempDir("audio") + "/mixed.raw") {
    // SDL reads these variables when the device opens, so they have to be set before Open.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "4", 1);  // a 23 ms buffer every 4 ms
    ok_ = engine::Audio::Open();
    rate_ = engine::Audio::SampleRate();
}

AudioCapture::~AudioCapture() {
    engine::Audio::Close();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
}

uint64_t AudioCapture::Now() const { return engine::Audio::MixedFrames(); }

void AudioCapture::FollowClock(double seconds) const {
    // Without an open device the clock might not advance and the wait below would not end.
    if (!ok_) return;
    // At a rate of 44100, 1.5 seconds is frame 66150.
    const auto target = static_cast<uint64_t>(seconds * rate_);
    while (engine::Audio::MixedFrames() < target) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::vector<float> AudioCapture::Finish() {
    // Closed before reading, so that the device is no longer writing to the file.
    engine::Audio::Close();
    std::string bytes;
    engine::ReadFile(file_, bytes);
    // The device writes silence before the mixer's clock starts (while it opens, longer on a busy
    // machine); the file is read from where the clock began, so that frame N is the clock's N.
    const uint64_t written = bytes.size() / 4;
    // A frame is 4 bytes, two 16-bit channels. With 1000 frames written and 900 mixed, the first
    // 100 are skipped; the min keeps the unsigned difference from wrapping when more was mixed
    // than written.
    const uint64_t before = written - std::min(written, engine::Audio::MixedFrames());
    std::vector<float> out(written - before);
    for (size_t i = 0; i < out.size(); ++i) {
        int16_t l = 0, r = 0;
        std::memcpy(&l, bytes.data() + 4 * (before + i), 2);
        std::memcpy(&r, bytes.data() + 4 * (before + i) + 2, 2);
        // Averages the channels and scales to -1..1 in one division: 16384 on both sides gives
        // 0.5.
        out[i] = (static_cast<float>(l) + static_cast<float>(r)) / 65536.0f;
    }
    return out;
}

double Rms(const std::vector<float>& s, uint64_t from, uint64_t to) {
    // The end is cut to the recording, and an empty range gives 0 instead of a division by zero.
    to = std::min<uint64_t>(to, s.size());
    if (from >= to) return 0.0;
    double sum = 0.0;
    for (uint64_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

double PeakAbs(const std::vector<float>& s, uint64_t from, uint64_t to) {
    double p = 0.0;
    for (uint64_t i = from; i < std::min<uint64_t>(to, s.size()); ++i) p = std::max(p, static_cast<double>(std::abs(s[i])));
    return p;
}

uint64_t FirstLoud(const std::vector<float>& s, uint64_t from, float threshold) {
    for (uint64_t i = from; i < s.size(); ++i)
        if (std::abs(s[i]) >= threshold) return i;
    // The size, one past the last frame, means that nothing reached the threshold.
    return s.size();
}

}  // namespace testing_support
