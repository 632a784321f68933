// The engine's audio as the mixer really plays it (SDL's disk driver), and without a device.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/audio.h"
#include "engine/platform/resources.h"
#include "tests/audio/audio_capture.h"
#include "tests/support/test_support.h"

using namespace engine;
using testing_support::AudioCapture;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Plays frames of the audio's own clock from where it stands: Update once a frame, as the game does.
class Clock {
public:
    explicit Clock(const AudioCapture& capture)
        : capture_(capture), t_(static_cast<double>(capture.Now()) / capture.rate()) {}
    void Run(double seconds) {
        for (double end = t_ + seconds; t_ < end - 1e-9;) {
            // At least one frame of new sound a frame, even after a frame slower than its sound.
            const double heard = static_cast<double>(capture_.Now()) / capture_.rate();
            end += std::max(0.0, heard - t_);
            t_ = std::max(t_, heard) + kFrame;
            capture_.FollowClock(t_);
            Audio::Update();
        }
    }
    double now() const { return t_; }

private:
    const AudioCapture& capture_;
    double t_;
};

uint64_t Frames(const AudioCapture& c, double seconds) { return static_cast<uint64_t>(seconds * c.rate()); }

// The softest 10 ms of a stretch: a gap in a looping theme shows as a window near silence.
double QuietestWindow(const std::vector<float>& s, uint64_t from, uint64_t to, uint64_t window) {
    double lowest = 1.0;
    for (uint64_t at = from; at + window <= to; at += window / 2) lowest = std::min(lowest, testing_support::Rms(s, at, at + window));
    return lowest;
}

double LargestStep(const std::vector<float>& s, uint64_t from, uint64_t to) {
    double step = 0.0;
    for (uint64_t i = from + 1; i < std::min<uint64_t>(to, s.size()); ++i) step = std::max(step, static_cast<double>(std::abs(s[i] - s[i - 1])));
    return step;
}

// Every test starts from the audio as a fresh process has it: no listener, full volumes, no
// loop left running by another test.
class AudioTest : public ::testing::Test {
    testing_support::FreshProcess fresh_;
};

TEST_F(AudioTest, WithoutADeviceTheGamePlaysSilentAfterOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_FALSE(Audio::Open());
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("audio: no audio device (", 0), 0u) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("the game plays silent"), std::string::npos);
    // Everything the game does with sound is then harmless and quiet.
    Audio::PlayMusic("fight");
    Audio::PlayEffect("cast_fire");
    Audio::SetLoopLevel("stroke", 1.0f);
    Audio::SetInBackground(true);
    Audio::SetInBackground(false);
    Audio::Update();
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_EQ(Audio::PlayingCount("cast_fire"), 0);
    EXPECT_EQ(Audio::MixedFrames(), 0u);
    EXPECT_EQ(log.lines().size(), 1u);
}

// The cue listener hears the game's sound with or without a device: every effect and theme
// asked for, and a loop each time it starts (silent, at a level above 0 after one of 0).
TEST_F(AudioTest, WithoutADeviceTheCueListenerStillHearsEveryCue) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_FALSE(Audio::Open());
    unsetenv("SDL_AUDIODRIVER");
    std::vector<std::string> heard;
    Audio::SetCueListener([&](std::string_view kind, std::string_view name, float) {
        heard.push_back(std::string(kind) + " " + std::string(name));
    });
    Audio::PlayEffect("cast_fire");
    Audio::PlayMusic("fight");
    for (const float level : {0.6f, 0.4f, 0.0f, 0.0f, 0.5f}) Audio::SetLoopLevel("stroke", level);
    Audio::SetLoopLevel("stroke", 0.0f);
    Audio::SetCueListener(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"effect cast_fire", "music fight", "loop stroke", "loop stroke"}));
}

// The audio clock belongs to one opening of the device: it keeps that opening's count after
// Close (what the device played), and the next opening counts from 0, even one without a
// device (it does not go on from the last one's count).
TEST_F(AudioTest, TheAudioClockCountsFromEachOpening) {
    uint64_t played = 0;
    {
        AudioCapture capture;
        ASSERT_TRUE(capture.ok());
        capture.FollowClock(0.2);
        played = capture.Finish().size();
    }
    EXPECT_GE(played, static_cast<uint64_t>(0.2 * 44100 * 0.9));
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture quiet;
    EXPECT_FALSE(Audio::Open());
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(Audio::MixedFrames(), 0u);
}

TEST_F(AudioTest, ARainOfFortyDropsNeverSoundsMoreCopiesThanTheCap) {
    AudioCapture capture;
    ASSERT_TRUE(capture.ok());
    const auto set = Resources::LoadJson("sounds/sounds");
    ASSERT_TRUE(set);
    const int cap = (*set)["effects"]["hit_fire"]["cap"].get<int>();
    ASSERT_LT(cap, 40);
    // Forty drops, one to three at a time, a step of 30 ms of sound apart (about a second in
    // all, while one drop's sound lasts half a second).
    double t = static_cast<double>(capture.Now()) / capture.rate();
    int most = 0, dropsPlayed = 0;
    for (int step = 0; dropsPlayed < 40; ++step) {
        for (int k = 0; k < 1 + step % 3 && dropsPlayed < 40; ++k, ++dropsPlayed) Audio::PlayEffect("hit_fire", 1.0f, 0.3f);
        most = std::max(most, Audio::PlayingCount("hit_fire"));
        ASSERT_LE(Audio::PlayingCount("hit_fire"), cap) << "step " << step;
        t += 0.03;
        capture.FollowClock(t);
        ASSERT_LE(Audio::PlayingCount("hit_fire"), cap) << "step " << step;
    }
    EXPECT_EQ(most, cap);
    // The cap is each effect's own: another one still sounds over the rain.
    Audio::PlayEffect("hit_weak");
    EXPECT_EQ(Audio::PlayingCount("hit_weak"), 1);
    EXPECT_LE(Audio::PlayingCount("hit_fire"), cap);
}

// Each theme loops without a gap or a click: in the file (its end flows into its start) and as
// the mixer plays it round the loop point.
TEST_F(AudioTest, ThemesLoopWithoutAGapOrAClick) {
    for (const char* theme : {"menu", "fight"}) {
        SCOPED_TRACE(theme);
        AudioCapture capture;
        ASSERT_TRUE(capture.ok());
        Mix_Chunk* decoded = Mix_LoadWAV(Resources::PathOf(std::string("sounds/music/") + theme + ".ogg").c_str());
        ASSERT_NE(decoded, nullptr);
        const auto* pcm = reinterpret_cast<const int16_t*>(decoded->abuf);
        const size_t frames = decoded->alen / 4;
        std::vector<float> loop(frames);
        for (size_t i = 0; i < frames; ++i) loop[i] = (pcm[2 * i] + pcm[2 * i + 1]) / 65536.0f;
        Mix_FreeChunk(decoded);
        // Round the seam (20 ms each side) the step from the last frame to the first is one
        // of the waveform's ordinary steps there, not a jump.
        const uint64_t side = Frames(capture, 0.02);
        std::vector<float> seam(loop.end() - static_cast<long>(side), loop.end());
        seam.insert(seam.end(), loop.begin(), loop.begin() + static_cast<long>(side));
        std::vector<double> steps;
        for (size_t i = 1; i < seam.size(); ++i)
            if (i != side) steps.push_back(std::abs(seam[i] - seam[i - 1]));
        std::sort(steps.begin(), steps.end());
        EXPECT_LE(std::abs(loop.front() - loop.back()), steps[steps.size() * 9 / 10]);
        const double typicalStep = LargestStep(loop, 0, frames);
        EXPECT_GT(testing_support::Rms(loop, 0, Frames(capture, 0.05)), 0.01);
        EXPECT_GT(testing_support::Rms(loop, frames - Frames(capture, 0.05), frames), 0.01);

        Clock clock(capture);
        Audio::PlayMusic(theme);
        const double seconds = static_cast<double>(frames) / capture.rate();
        Mix_SetMusicPosition(seconds - 0.4);
        const uint64_t from = capture.Now();
        clock.Run(0.8);
        const std::vector<float> heard = capture.Finish();
        const uint64_t settle = from + Frames(capture, 0.05);
        EXPECT_GT(QuietestWindow(heard, settle, settle + Frames(capture, 0.7), Frames(capture, 0.01)), 0.005);
        EXPECT_LE(LargestStep(heard, settle, settle + Frames(capture, 0.7)), 1.05 * typicalStep);
    }
}

TEST_F(AudioTest, MutingAndTheBackgroundSilenceEverythingAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> silence, restore;
    };
    const Case cases[] = {
        {"volumes to zero",
         [] { Audio::SetMusicVolume(0.0f); Audio::SetEffectsVolume(0.0f); },
         [] { Audio::SetMusicVolume(1.0f); Audio::SetEffectsVolume(1.0f); }},
        {"app in the background", [] { Audio::SetInBackground(true); }, [] { Audio::SetInBackground(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioCapture capture;
        ASSERT_TRUE(capture.ok());
        Clock clock(capture);
        Audio::PlayMusic("menu");
        Audio::SetLoopLevel("stroke", 1.0f);
        clock.Run(0.5);
        const uint64_t before = capture.Now();
        c.silence();
        const uint64_t silencedAt = capture.Now();
        clock.Run(0.5);
        const uint64_t restoredAt = capture.Now();
        c.restore();
        Audio::SetLoopLevel("stroke", 1.0f);
        clock.Run(0.5);
        const std::vector<float> heard = capture.Finish();
        EXPECT_GT(testing_support::Rms(heard, before - Frames(capture, 0.2), before), 0.01);
        // One mixing buffer (23 ms) may already have been under way.
        EXPECT_EQ(testing_support::PeakAbs(heard, silencedAt + 2048, restoredAt), 0.0);
        EXPECT_GT(testing_support::Rms(heard, restoredAt + 2048, restoredAt + Frames(capture, 0.4)), 0.01);
    }
}

// The mixer fades a loop's start in and then puts back the volume the loop started with; a
// volume set meanwhile (the player turning effects down) still holds after the fade.
TEST_F(AudioTest, ALoopKeepsTheVolumeSetWhileItFadedIn) {
    AudioCapture capture;
    ASSERT_TRUE(capture.ok());
    Clock clock(capture);
    Audio::SetLoopLevel("stroke", 1.0f);
    clock.Run(0.5);
    const uint64_t full = capture.Now();
    clock.Run(0.3);
    Audio::SetLoopLevel("stroke", 0.0f);
    clock.Run(1.0);  // silent long enough to give its channel back
    Audio::SetLoopLevel("stroke", 1.0f);
    Audio::SetEffectsVolume(0.2f);
    const uint64_t lowered = capture.Now();
    clock.Run(0.8);  // the fade lasts 40 ms of real time, at most a quarter second of this clock
    const std::vector<float> heard = capture.Finish();
    Audio::SetEffectsVolume(1.0f);
    const double fullLevel = testing_support::Rms(heard, full, full + Frames(capture, 0.3));
    const double loweredLevel = testing_support::Rms(heard, lowered + Frames(capture, 0.4), lowered + Frames(capture, 0.8));
    EXPECT_GT(fullLevel, 0.01);
    EXPECT_LT(loweredLevel, 0.35 * fullLevel) << fullLevel << " " << loweredLevel;
    EXPECT_GT(loweredLevel, 0.1 * fullLevel) << fullLevel << " " << loweredLevel;
}

TEST_F(AudioTest, TheSameThemeCarriesOnAndAnotherFadesIn) {
    AudioCapture capture;
    ASSERT_TRUE(capture.ok());
    Clock clock(capture);
    Audio::PlayMusic("menu");
    clock.Run(0.6);
    const uint64_t again = capture.Now();
    Audio::PlayMusic("menu");  // a scene load that keeps the theme
    clock.Run(0.4);
    EXPECT_EQ(Audio::CurrentMusic(), "menu");
    const uint64_t change = capture.Now();
    Audio::PlayMusic("fight");
    EXPECT_EQ(Audio::CurrentMusic(), "fight");
    clock.Run(1.0);
    const std::vector<float> heard = capture.Finish();
    const double level = testing_support::Rms(heard, again - Frames(capture, 0.3), again);
    EXPECT_GT(QuietestWindow(heard, again, change, Frames(capture, 0.05)), 0.3 * level);
    EXPECT_LT(QuietestWindow(heard, change, change + Frames(capture, 0.5), Frames(capture, 0.05)), 0.3 * level);
    EXPECT_GT(testing_support::Rms(heard, change + Frames(capture, 0.6), change + Frames(capture, 1.0)), 0.01);
}

}  // namespace

namespace {

// The fight theme as a fight shapes it: a boss brings in the rising layer, a pause lowers it all.
// The theme's own loudness changes along it, so the risen stretch is held against the same
// stretch of the theme played without a boss: where the clock's frames land on a loaded
// machine moves the stretches along the theme, and the same stretch of both moves together.
TEST_F(AudioTest, TheFightThemeRisesWithABossAndDucksWhilePaused) {
    uint64_t risenAt = 0, duckedAt = 0;  // from the theme's start
    uint64_t second = 0;
    std::vector<float> fight;
    {
        AudioCapture capture;
        ASSERT_TRUE(capture.ok());
        Clock clock(capture);
        second = Frames(capture, 1.0);
        const uint64_t start = capture.Now();
        Audio::PlayMusic("fight");
        clock.Run(2.0);
        Audio::SetMusicRise(1.0f);  // a boss arrives
        clock.Run(2.0);             // the layer comes in over 1.5 s
        risenAt = capture.Now() - start;
        clock.Run(1.0);
        Audio::SetMusicDucked(true);  // the fight is paused
        clock.Run(0.6);
        duckedAt = capture.Now() - start;
        clock.Run(1.0);
        Audio::SetMusicDucked(false);
        Audio::SetMusicRise(0.0f);
        const std::vector<float> heard = capture.Finish();
        fight.assign(heard.begin() + static_cast<std::ptrdiff_t>(std::min<uint64_t>(start, heard.size())), heard.end());
    }
    std::vector<float> plain;  // the theme alone, as far as the risen stretch
    {
        AudioCapture capture;
        ASSERT_TRUE(capture.ok());
        Clock clock(capture);
        const uint64_t start = capture.Now();
        Audio::PlayMusic("fight");
        clock.Run(static_cast<double>(risenAt) / capture.rate() + 1.1);
        const std::vector<float> heard = capture.Finish();
        plain.assign(heard.begin() + static_cast<std::ptrdiff_t>(std::min<uint64_t>(start, heard.size())), heard.end());
    }
    const double plainLevel = testing_support::Rms(plain, risenAt, risenAt + second);
    const double risenLevel = testing_support::Rms(fight, risenAt, risenAt + second);
    const double duckedLevel = testing_support::Rms(fight, duckedAt, duckedAt + second);
    EXPECT_GT(plainLevel, 0.01);
    EXPECT_GT(risenLevel, 1.15 * plainLevel) << plainLevel << " " << risenLevel;
    EXPECT_LT(duckedLevel, 0.5 * risenLevel) << risenLevel << " " << duckedLevel;
    EXPECT_GT(duckedLevel, 0.2 * risenLevel) << "lowered, not silenced";
}

}  // namespace

namespace {

// In the browser the sounds come after the start (their packs behind the menu): a theme asked for
// before its file was there starts once the file comes, and an effect missing at the start plays
// once it has come.
TEST(Audio, SoundsThatCameAfterTheStartPlayOnceTheGameTakesThemUp) {
    namespace fs = std::filesystem;
    const std::string shipped = Resources::Root();
    const fs::path root = testing_support::MakeTempDir("late-sounds");
    fs::create_directories(root / "sounds" / "effects");
    fs::copy_file(fs::path(shipped) / "sounds" / "sounds.json", root / "sounds" / "sounds.json");
    Resources::SetRoot(root.string());
    {
        AudioCapture capture;
        ASSERT_TRUE(capture.ok());
        Clock clock(capture);
        Audio::PlayMusic("menu");
        Audio::PlayEffect("cast_fire");
        clock.Run(0.3);
        EXPECT_EQ(Audio::CurrentMusic(), "");
        EXPECT_EQ(Audio::PlayingCount("cast_fire"), 0);

        fs::copy(fs::path(shipped) / "sounds", root / "sounds", fs::copy_options::recursive | fs::copy_options::skip_existing);
        Audio::TakeNewFiles();
        EXPECT_EQ(Audio::CurrentMusic(), "menu") << "the theme asked for starts";
        Audio::PlayEffect("cast_fire");
        EXPECT_EQ(Audio::PlayingCount("cast_fire"), 1);
        const uint64_t came = capture.Now();
        clock.Run(0.6);
        const std::vector<float> heard = capture.Finish();
        EXPECT_GT(testing_support::Rms(heard, came + Frames(capture, 0.2), came + Frames(capture, 0.6)), 0.01);
    }
    Resources::SetRoot(shipped);
}

}  // namespace
