// PostScore on both drivers: the leaderboard client on the driver's own object sends the run's
// match id, the name typed on the game-over panel and the score, and shows the answer.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "characters/player.h"
#include "engine/core/scene_api.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "modes/journey/ingame_main.h"
#include "modes/main.h"
#include "modes/survival_motor.h"
#include "services/leaderboard/post.h"
#include "tests/fight/fight_fixture.h"
#include "tests/support/stub_server.h"

using namespace engine;
using client_testing::ScopedEnv;
using client_testing::StubServer;

namespace {

// Members are built in the order they are declared: the server first, because the environment
// variable takes its address from server.base(), and then the world. They go in reverse order, so
// the world ends while the server and the variable still exist.
struct PostScoreTest : ::testing::Test {
    StubServer server{[](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"error":false,"message":"Thanks, you are in!"})", "application/json");
    }};
    ScopedEnv url{"ARCWYN_LEADERBOARD_URL", server.base()};
    fight_testing::FightWorld w;
    // Set by NameField and dereferenced by Submit, so NameField has to be called first.
    Text* result = nullptr;

    // The game-over panel's parts the submission reads and writes.
    InputField& NameField(const std::string& objectName, const std::string& typed) {
        // The object's name is a parameter because the drivers find the field differently: Main is
        // given a pointer to it, while IngameMain looks for an object named "username".
        auto* field = w.CreateObject(objectName)->AddComponent<InputField>();
        field->SetText(typed);
        result = w.CreateObject("result")->AddComponent<Text>();
        return *field;
    }
    // Needs a world loaded with a player character, which is Load's default, since the score is
    // written straight to it.
    void Submit(FightDriver& driver) {
        SurvivalMotor::matchID = "mid0123456789abcdef0123456789abcdef";
        w.player()->score = 42;
        driver.PostScore();
        // The answer comes from a real local server on its own time, so frames alternate with
        // short sleeps until some text appears. After 300 rounds, at least 1.5 s of sleeping, the
        // loop gives up and leaves the verdict to the caller's expectations.
        for (int i = 0; i < 300 && result->text.empty(); ++i) {
            w.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

}  // namespace

TEST_F(PostScoreTest, MainSendsItsNameFieldAndShowsTheAnswer) {
    Main& main = w.Load<Main>();
    main.gameObject().AddComponent<Post>();
    // The name holds the two characters that separate form fields. Sent unescaped, "username=Ann &
    // Bob = 1" would be read as the username "Ann " and a second field, so the full name arrives
    // only if it was encoded.
    main.username = &NameField("Name", "Ann & Bob = 1");
    Submit(main);
    EXPECT_EQ(result->text, "Thanks, you are in!");
    const httplib::Request sent = server.last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/wp-json/leaderboard/v1/add");
    EXPECT_EQ(sent.get_param_value("match_id"), SurvivalMotor::matchID);
    EXPECT_EQ(sent.get_param_value("username"), "Ann & Bob = 1");
    EXPECT_EQ(sent.get_param_value("score"), "42");
}

TEST_F(PostScoreTest, IngameMainReadsTheFieldNamedUsernameAtEachCall) {
    IngameMain& driver = w.Load<IngameMain>();
    driver.gameObject().AddComponent<Post>();
    InputField& field = NameField("username", "first");
    // The text changes after the field was first filled, so a value remembered from earlier would
    // arrive as "first". The "ë" also checks that a character outside ASCII survives the trip.
    field.SetText("Zoë");
    Submit(driver);
    EXPECT_EQ(server.last().get_param_value("username"), "Zoë");
}

TEST_F(PostScoreTest, WithoutALeaderboardClientNothingIsSent) {
    LogCapture log;
    Main& main = w.Load<Main>();
    main.username = &NameField("Name", "Ann");
    // Called directly and not through Submit, which would wait all its rounds for an answer that
    // cannot come.
    main.PostScore();
    EXPECT_TRUE(log.Contains("post score: no leaderboard client or no player character"));
    // With no request received, last() has an empty method.
    EXPECT_TRUE(server.last().method.empty());
}
