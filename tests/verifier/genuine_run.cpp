/*
 * Plays a whole survival fight without a person and returns both its recording and the score the
 * game-over panel sent. The two entry points set the version, seed and screen size, build a world
 * and hand over a function that starts the fight, either directly or through the menu. The shared
 * routine then records while the bot plays until the player falls, enters the name, taps Send and
 * reads the score from the captured network traffic. Version, seed and screen size are global
 * state, so they are set before the world exists.
 */
#include "tests/verifier/genuine_run.h"

#include <gtest/gtest.h>

#include <functional>

#include "characters/player.h"
#include "engine/core/random.h"
#include "engine/core/wall_clock.h"
#include "engine/core/scene_registry.h"
#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/network_capture.h"
#include "engine/render/screen.h"
#include "engine/replay/record_file.h"
#include "engine/replay/run_recorder.h"
#include "engine/replay/run_script.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "game/game_version.h"
#include "scenes/survival_autoplay.h"
#include "services/leaderboard/post.h"
#include "tests/support/stub_server.h"
#include "tests/support/test_support.h"

namespace verifier_testing {

namespace {

using engine::InputEvent;

// Up to 20 minutes of fight: the bot holds from a low level, so the player falls long before.
constexpr int kMostFrames = 20 * 60 * 60;

// Moves the script on a frame before adding the event, so two pushes in a row never share a frame.
// `at` matters for touches and `text` for typing; the other keeps its default.
void Push(InputEvent::Type type, engine::Vec2 at = {}, const std::string& text = "") {
    InputEvent e;
    e.type = type;
    e.position = at;
    e.text = text;
    engine::Input::Script().NextFrame().Push(e);
}

// Plays the fight `start` begins (it loads the survival scene) with the bot until the player
// falls, then types `name` and taps Send; the recording from the world's first scene on.
GenuineRun PlayAndSend(testing_support::TestWorld& world, const std::function<void()>& start, const std::string& name,
                       int holdFromLevel) {
    GenuineRun run;
    const client_testing::ScopedEnv hold("ARCWYN_AUTOPLAY_HOLD_FROM_LEVEL", std::to_string(holdFromLevel));
    engine::Presentation presentation(world);
    engine::NetworkCapture capture;
    const std::string path = world.dataDir + "/run.txt";
    {
        // The recorder and its sink are in place before `start` runs, so the first scene's load is
        // in the recording too. Both are gone at the end of this block, before the file is read
        // back.
        engine::RunRecorder recorder(world);
        engine::RecordFile file(path);
        recorder.AddSink(&file);
        // Requested just around `start`, which loads the survival scene; cleared afterwards so the
        // static flag does not carry over into a later scene load.
        autoplay::SetRequested(true);
        start();
        autoplay::SetRequested(false);
        // The bot must stay away after the fall, as the name and Send are still to be entered on
        // the game-over panel.
        if (auto* bot = world.FindObjectOfType<autoplay::Bot>()) bot->restartAfterDeath = false;
        // While there is no player instance this counts as not dead, so the loop goes on stepping.
        auto dead = [] { return Arcwyn::Characters::Player::Instance && Arcwyn::Characters::Player::Instance->IsDead(); };
        for (int i = 0; i < kMostFrames && !dead(); ++i) world.Step(1 / 60.0f);
        EXPECT_TRUE(dead()) << "the player did not fall within " << kMostFrames << " frames";
        world.Frames(90);  // the game-over panel comes in
        // Finds the control anew at each tap and aims at the centre of its present screen
        // rectangle. A missing control fails the test and the tap is skipped.
        auto tap = [&](const char* control) {
            const engine::GameObject* object = world.Find(control);
            EXPECT_NE(object, nullptr) << control;
            if (!object) return;
            const engine::Vec2 at = engine::ScreenRectOf(*object).center();
            Push(InputEvent::Type::TouchDown, at);
            world.Frames(1);
            Push(InputEvent::Type::TouchUp, at);
            world.Frames(1);
        };
        tap("username");
        Push(InputEvent::Type::Text, {}, name);
        world.Frames(2);
        tap("Submit");
        const auto sent = Post::SentScores(capture);
        EXPECT_EQ(sent.size(), 1u) << "the game-over panel sent no score";
        // With nothing sent, the caller gets a run whose strings are empty and whose frame count
        // is 0.
        if (sent.empty()) return run;
        run.matchId = sent[0].matchID;
        run.username = sent[0].username;
        run.score = sent[0].score;
        run.frames = sent[0].frame;
        // Closes the recording with the frame number from the sent score, so the two agree on the
        // run's length.
        EXPECT_TRUE(file.Finish(run.frames)) << file.error();
    }
    EXPECT_TRUE(engine::ReadFile(path, run.recording));
    // The input script is shared by the whole process; clearing it keeps this run's events out of
    // the next one.
    engine::Input::Reset();
    return run;
}

}  // namespace

GenuineRun PlayGenuineRun(uint64_t seed, const std::string& name, int holdFromLevel) {
    engine::SetGameVersion(Arcwyn::GameVersion());
    engine::Random::Seed(seed);
    engine::Screen::SetSize(1280, 720);
    testing_support::TestWorld world;
    engine::RegisterAllScenes(world);
    return PlayAndSend(world, [&] { world.LoadSceneNow("survival"); }, name, holdFromLevel);
}

GenuineRun PlayGenuineDailyRun(const std::string& day, uint64_t seed, const std::string& name, int holdFromLevel) {
    engine::SetGameVersion(Arcwyn::GameVersion());
    engine::Random::Seed(seed);
    engine::Screen::SetSize(1280, 720);
    testing_support::TestWorld world;
    engine::RegisterAllScenes(world);
    // Here the fight starts inside the lambda by way of the menu, so the recording first holds the
    // menu as well.
    GenuineRun run = PlayAndSend(world, [&] {
        // The menu of that day, and its Daily control tapped.
        engine::WallClock::QueueReplayDates({day, day});
        world.LoadSceneNow("Menu");
        world.Frames(2);
        const engine::Vec2 at = engine::ScreenRectOf(*world.Find("Daily")).center();
        Push(InputEvent::Type::TouchDown, at);
        world.Frames(1);
        Push(InputEvent::Type::TouchUp, at);
        world.Frames(3);
        EXPECT_EQ(world.sceneName(), "survival");
    }, name, holdFromLevel);
    // Empties the queue, which is static, so this day does not reach a later test.
    engine::WallClock::QueueReplayDates({});
    // Drops the menu part, leaving the recording from the survival load on; the match id, name,
    // score and frame count stay as sent.
    run.recording = testing_support::RecordingFromLoad(run.recording, "survival");  // as the game keeps a fight it sends
    EXPECT_FALSE(run.recording.empty()) << "the run never loaded the fight";
    return run;
}

}  // namespace verifier_testing
