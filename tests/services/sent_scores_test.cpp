// What this phone sent, through the real scenes: a score sent from the survival game-over panel
// leaves its name in the next game-over panel's field, and its row marked on the Leaderboard
// screen (and only its row), also after the preferences are read again from the file.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "characters/player.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "services/leaderboard/sent_scores.h"
#include "tests/support/scene_test.h"
#include "tests/support/stub_server.h"

using namespace engine;
using client_testing::ScopedEnv;
using client_testing::StubServer;

namespace {

constexpr const char* kSomeoneElse = "mid00000000000000000000000000000000";

struct SentScoresScenes : testing_support::SceneTest {
    std::mutex mutex;
    std::string sentMatch;  // the match id the game sent
    StubServer server{[this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        if (req.method == "POST") {
            sentMatch = req.get_param_value("match_id");
            res.set_content(R"({"error":false,"message":"Saved"})", "application/json");
            return;
        }
        nlohmann::json matches = nlohmann::json::array();
        for (const std::string& id : {std::string(kSomeoneElse), sentMatch, std::string("mid") + std::string(32, 'f')})
            matches.push_back({{"match_id", id}, {"username", "someone"}, {"score", "10"}});
        res.set_content(nlohmann::json{{"current_season", 1}, {"matches", matches}}.dump(), "application/json");
    }};
    ScopedEnv url{"ARCWYN_LEADERBOARD_URL", server.base()};

    // A survival run to the fall, with its game-over panel open.
    void FallInSurvival() {
        world.LoadSceneNow("survival");
        world.Frames(3);
        Arcwyn::Characters::Player::Instance->TakeDamage(100000);
        WaitForPanel();
        ASSERT_NE(world.Find("Submit"), nullptr) << "the game-over panel is open";
    }
    std::string NameField() const { return world.Find("username")->GetComponent<InputField>()->text(); }
    std::string Result() const { return world.Find("result")->GetComponent<Text>()->text; }
    void WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            world.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool Marked(const std::string& match) const {
        for (Transform* row : world.FindIncludingInactive("Content")->transform().children()) {
            if (!row->gameObject().activeSelf() || row->Find("mid")->gameObject().GetComponent<Text>()->text != match) continue;
            return row->Find("Mine")->gameObject().activeSelf();
        }
        ADD_FAILURE() << "no row for " << match;
        return false;
    }
};

TEST_F(SentScoresScenes, TheLastNameSentIsOfferedAgainAndItsRowIsMarked) {
    FallInSurvival();
    EXPECT_EQ(NameField(), "") << "nothing sent from here yet";
    Tap("username");
    Input::Script().Text("Thumbs").NextFrame();
    world.Frames(1);
    Tap("Submit");
    WaitFor([&] { return !Result().empty(); });
    ASSERT_EQ(Result(), "Saved");
    ASSERT_FALSE(sentMatch.empty());

    FallInSurvival();  // the next run
    EXPECT_EQ(NameField(), "Thumbs");
    Prefs::Reload();  // as after the next launch
    EXPECT_EQ(SentScores::LastName(), "Thumbs");

    world.LoadSceneNow("Leaderboard");
    WaitFor([&] { return world.Find("Row(Clone)") != nullptr; });
    EXPECT_TRUE(Marked(sentMatch));
    EXPECT_FALSE(Marked(kSomeoneElse));
    EXPECT_FALSE(Marked("mid" + std::string(32, 'f')));
}

// The ids kept are the newest ones, each once.
TEST(SentScores, KeepsTheNewestMatchesOnce) {
    testing_support::TestWorld world;  // a data folder of its own
    for (int i = 0; i < SentScores::kMostMatches + 5; ++i) SentScores::Remember("mid" + std::to_string(i), "a");
    EXPECT_FALSE(SentScores::SentFromHere("mid4"));
    EXPECT_TRUE(SentScores::SentFromHere("mid5"));
    SentScores::Remember("mid10", "b");  // sent again: kept once, now the newest
    SentScores::Remember("midnew", "b");
    EXPECT_FALSE(SentScores::SentFromHere("mid5")) << "the oldest went";
    EXPECT_TRUE(SentScores::SentFromHere("mid6")) << "and only it: mid10 is not in the list twice";
    EXPECT_TRUE(SentScores::SentFromHere("mid10"));
    EXPECT_TRUE(SentScores::SentFromHere("midnew"));
    EXPECT_FALSE(SentScores::SentFromHere(""));
    EXPECT_EQ(SentScores::LastName(), "b");
    SentScores::Remember("with space", "c");  // not an id of the game's: the name is still kept
    EXPECT_FALSE(SentScores::SentFromHere("with space"));
    EXPECT_EQ(SentScores::LastName(), "c");
}

}  // namespace
