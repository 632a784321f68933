// LeaderboardHandler: the download, the record filled by field name, one row per entry in the
// server's order, the failures that leave only the fixed screen, and a verified run's Watch.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "engine/ui/button.h"
#include "services/runs/watch_request.h"
#include "tests/services/client_world.h"
#include "tests/support/heap_limit.h"

using client_testing::ClientWorld;
using client_testing::StubServer;

namespace {

// The answer is captured by copy, since the stub goes on answering after this function has
// returned.
StubServer Serving(int status, std::string body) {
    return StubServer([status, body](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, "application/json");
    });
}

using Rows = std::vector<std::vector<std::string>>;

// The scores 5, 900 and -1 are out of order on purpose for the check: rows follow the array, and
// the place is the position plus one. The second entry's own "rank" of 1 does not change its "2.",
// and unknown keys such as "extra" are passed over.
TEST(LeaderboardHandler, OneRowPerEntryNumberedInArrayOrder) {
    const std::string body =
        R"({"current_season":3,"matches":[)"
        R"({"match_id":"midA","username":"low","score":"5"},)"
        R"({"match_id":"midB","username":"high","score":"900","rank":1},)"
        R"({"match_id":"midC","username":"a <b> & \"c\"","score":"-1"}],"extra":{}})";
    StubServer stub = Serving(200, body);
    ClientWorld world(stub.base());
    world.BuildListing();
    // The third name shows that markup characters reach the row as they are, neither escaped nor
    // dropped.
    EXPECT_EQ(world.Rows(), (Rows{{"1.", "midA", "low", "5"}, {"2.", "midB", "high", "900"}, {"3.", "midC", "a <b> & \"c\"", "-1"}}));
    EXPECT_FALSE(world.sample->activeSelf());
    // The hidden template sits among the rows under the same container, so it is skipped by
    // identity. The rows have to be active although the template is not.
    for (engine::Transform* row : world.container->transform().children())
        if (&row->gameObject() != world.sample) {
            EXPECT_TRUE(row->gameObject().activeSelf());
        }
    EXPECT_TRUE(world.log.Contains(body)) << "the whole body is logged";
    EXPECT_EQ(stub.last().method, "GET");
    EXPECT_EQ(stub.last().path, "/wp-json/leaderboard/v1/get");
    EXPECT_TRUE(stub.last().body.empty());
}

// A number becomes its text (12 gives "12"), while null or a missing key gives an empty cell. The
// bare 7 is no object, yet it still takes a row and the number 3, so later places would not shift.
TEST(LeaderboardHandler, MissingKeysKeepDefaultsAndOddValuesDoNotBreakTheList) {
    StubServer stub = Serving(200, R"({"matches":[{"match_id":"midA"},{"score":12,"username":null},7]})");
    ClientWorld world(stub.base());
    world.BuildListing();
    EXPECT_EQ(world.Rows(), (Rows{{"1.", "midA", "", ""}, {"2.", "", "", "12"}, {"3.", "", "", ""}}));
    // An object without "matches" is a valid answer with an empty list. Only a "matches" of the
    // wrong type is an error.
    EXPECT_EQ(LeaderboardHandler::Parse(R"({"current_season":4})").current_season, 4);
    EXPECT_TRUE(LeaderboardHandler::Parse(R"({"current_season":4})").matches.empty());
}

TEST(LeaderboardHandler, AnEmptyBoardLeavesTheTemplateHidden) {
    StubServer stub = Serving(200, R"({"current_season":1,"matches":[]})");
    ClientWorld world(stub.base());
    world.BuildListing();
    EXPECT_TRUE(world.Rows().empty());
    EXPECT_FALSE(world.sample->activeSelf());
}

// The two bad statuses are logged with their code. The third case has a good status and an
// unreadable body, so a 200 alone must not lead to rows.
TEST(LeaderboardHandler, FailuresBuildNoRowsAndAreLogged) {
    struct Case { int status; std::string body; std::string logged; };
    for (const Case& c : std::vector<Case>{{500, "server broke", "Error response code:500"},
                                           {404, "Not found.", "Error response code:404"},
                                           {200, "<html>not json</html>", "parse"}}) {
        StubServer stub = Serving(c.status, c.body);
        ClientWorld world(stub.base());
        world.BuildListing();
        EXPECT_TRUE(world.Rows().empty()) << c.body;
        EXPECT_FALSE(world.sample->activeSelf());
        bool found = false;
        for (const auto& line : world.log.lines()) found = found || line.find(c.logged) != std::string::npos;
        EXPECT_TRUE(found) << c.logged;
    }
    // Nothing listens here, so there is no status to report; the test asks only that something was
    // logged.
    ClientWorld refused("http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/wp-json/leaderboard/v1/");
    refused.BuildListing();
    EXPECT_TRUE(refused.Rows().empty());
    EXPECT_FALSE(refused.log.lines().empty());
}

// These bodies are all valid JSON, so the parser accepts them and the shape has to be checked
// after it. The log tells a wrong top level from a wrong "matches".
TEST(LeaderboardHandler, AnswersOfTheWrongShapeAreLoggedAsSuch) {
    struct Case { std::string body; std::string logged; };
    for (const Case& c : std::vector<Case>{{"[1,2,3]", "JSON parse error: the answer is not a JSON object"},
                                           {"\"text\"", "JSON parse error: the answer is not a JSON object"},
                                           {R"({"current_season":1,"matches":{"a":1}})", "JSON parse error: \"matches\" is not an array"},
                                           {R"({"matches":"none"})", "JSON parse error: \"matches\" is not an array"}}) {
        StubServer stub = Serving(200, c.body);
        ClientWorld world(stub.base());
        world.BuildListing();
        EXPECT_TRUE(world.Rows().empty()) << c.body;
        EXPECT_TRUE(world.log.Contains(c.logged)) << c.body;
    }
}

TEST(LeaderboardHandler, AtMostTheRowCapIsBuiltAndHeldHoweverLongTheBoard) {
    std::string body = R"({"current_season":1,"matches":[)";
    // Entry i has the score 100000 - i, so each row's cells can be worked out again from its index
    // below.
    for (int i = 0; i < 100000; ++i) {
        if (i) body += ',';
        body += R"({"match_id":"mid)" + std::to_string(i) + R"(","username":"player )" + std::to_string(i) + R"(","score":")" +
                std::to_string(100000 - i) + R"("})";
    }
    body += "]}";
    // The body is captured by reference and sent in pieces, which spares copies of the large text.
    // It is declared before the stub and so outlives it.
    StubServer stub([&body](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(body.size(), "application/json", [&body](size_t offset, size_t length, httplib::DataSink& sink) {
            return sink.write(body.data() + offset, std::min(length, body.size() - offset));
        });
    });
    struct Case { const char* setting; size_t rows; };
    // Only "3" is a usable cap here; "0" and "many" fall back to 100 and neither empty the board
    // nor lift the cap.
    for (const Case& c : {Case{"", 100}, Case{"3", 3}, Case{"0", 100}, Case{"many", 100}}) {
        const client_testing::ScopedEnv cap("ARCWYN_LEADERBOARD_MAX_ROWS", c.setting);
        ClientWorld world(stub.base());
        // Declared outside the block, so the comparison and its many strings come after the heap
        // limit has ended. Only the download and the building of rows have to fit in the 48 << 20
        // bytes, that is 48 MiB.
        std::vector<std::vector<std::string>> rows;
        {
            // 100,000 entries as rows took half a gigabyte; the answer itself is 7 MB.
            testing_support::HeapLimit limit(48u << 20);
            world.BuildListing();
            rows = world.Rows();
        }
        ASSERT_EQ(rows.size(), c.rows) << c.setting;
        // Row 0 reads "1.", "mid0", "player 0", "100000": the cap keeps the first entries and not
        // some other part of the board.
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i], (std::vector<std::string>{std::to_string(i + 1) + ".", "mid" + std::to_string(i), "player " + std::to_string(i),
                                                         std::to_string(100000 - i)}));
    }
    // Parse applies the cap itself, so its result does not hold the entries past it.
    EXPECT_EQ(LeaderboardHandler::Parse(body, 2).matches.size(), 2u);
}

// Each row says what became of its run: a verified one has the mark and Watch, which downloads
// the run and asks for it to be watched; any other state shows neither. A run that cannot be had
// (gone, or no recording) says so on the screen and asks for nothing.
TEST(LeaderboardHandler, OnlyAVerifiedRunIsMarkedAndWatchedAndOneThatCannotBeHadIsSaid) {
    const std::string recording = "scene survival\nframes 10\n";
    std::string served;  // what run/midV answers: a recording, "" for 404
    // Guards served: the test writes it while the stub reads it on a thread of the server.
    std::mutex mutex;
    StubServer stub([&](const httplib::Request& req, httplib::Response& res) {
        // Tested first, as any other path is answered with the board.
        if (req.path.ends_with("/run/midV")) {
            const std::lock_guard lock(mutex);
            if (served.empty()) res.status = 404;
            else res.set_content(served, "text/plain");
            return;
        }
        // Seven entries: five different states, one with no "run" key and one whose "run" is a
        // number. The last two must count as not verified and must not break the list.
        res.set_content(R"({"matches":[{"match_id":"midV","run":"verified"},{"match_id":"midP","run":"pending"},)"
                        R"({"match_id":"midF","run":"failed"},{"match_id":"midN","run":"none"},)"
                        R"({"match_id":"midO","run":"other version"},{"match_id":"midX"},{"match_id":"midY","run":7}]})",
                        "application/json");
    });
    ClientWorld world(stub.base());
    LeaderboardHandler* handler = world.BuildListing();
    std::vector<engine::GameObject*> rows;
    for (engine::Transform* child : world.container->transform().children())
        if (&child->gameObject() != world.sample) rows.push_back(&child->gameObject());
    // An ASSERT, because the code below reaches into rows[0].
    ASSERT_EQ(rows.size(), 7u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool verified = i == 0;
        EXPECT_EQ(rows[i]->transform().Find("run")->gameObject().GetComponent<engine::Text>()->text,
                  verified ? LeaderboardHandler::kVerifiedMark : "") << "row " << i;
        EXPECT_EQ(rows[i]->transform().Find("Watch")->gameObject().activeSelf(), verified) << "row " << i;
    }
    engine::Button* watch = rows[0]->transform().Find("Watch")->gameObject().GetComponent<engine::Button>();
    // One tap on Watch, run to its end. It first takes any request left over, so that a request
    // found afterwards can only come from this tap.
    const auto watchAndWait = [&] {
        (void)Runs::TakeWatchRequest();
        watch->onClick.Invoke();
        // The loop below stops at the first status that is not the loading text, so the click gets
        // its frames first. Otherwise a status from an earlier case could end the wait too soon.
        world.Settle(2);
        for (int i = 0; i < 3000 && handler->status->text == LeaderboardHandler::kLoadingRun; ++i) world.Settle(1);
    };
    // Two ways to fail: the first makes the stub answer 404, the second arrives with a good status
    // but is no recording that can be read.
    const struct {
        std::string answer, logged;
    } unavailable[] = {{"", "status 404"}, {"frames -1\n", "the recording cannot be read: "}};
    for (const auto& c : unavailable) {
        {
            // The lock is held for the assignment only. The stub's handler takes the same mutex,
            // so keeping it during the wait would hold up the very download that is waited for.
            const std::lock_guard lock(mutex);
            served = c.answer;
        }
        // Both cases log the same opening words, so lines of the earlier case must not be there to
        // be found.
        world.log.Clear();
        watchAndWait();
        EXPECT_EQ(handler->status->text, LeaderboardHandler::kRunUnavailable) << c.answer;
        // A run that could not be had must leave nothing behind for a fight scene to pick up.
        EXPECT_FALSE(Runs::TakeWatchRequest()) << c.answer;
        const std::string said = "leaderboard: the run of midV cannot be had: " + c.logged;
        // Compared by its start only, since the reader's own reason may follow the text.
        EXPECT_TRUE(std::any_of(world.log.lines().begin(), world.log.lines().end(),
                                [&](const std::string& line) { return line.starts_with(said); }))
            << said;
    }
    {
        const std::lock_guard lock(mutex);
        served = recording;
    }
    watchAndWait();
    // On success the line is hidden and not given another text, so the object's state is checked
    // here.
    EXPECT_FALSE(handler->status->gameObject().activeSelf());
    // Taking the request also removes it, so it is kept in a variable for the checks that follow.
    const std::optional<Runs::RunToWatch> asked = Runs::TakeWatchRequest();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->matchId, "midV");
    EXPECT_EQ(asked->recording, recording);
    // The run was downloaded from the board, so it must not be marked as the fight just played.
    EXPECT_FALSE(asked->theFightJustPlayed);
    // The last request the stub saw is the download, with the row's match id at the end of the
    // path.
    EXPECT_EQ(stub.last().path, "/wp-json/leaderboard/v1/run/midV");
}

TEST(LeaderboardHandler, BackLoadsTheMenu) {
    StubServer stub = Serving(200, R"({"matches":[]})");
    ClientWorld world(stub.base());
    // Back is called on the handler itself, without a button, and the scene is read one step
    // later.
    world.BuildListing()->Back();
    world.Step(1 / 60.0f);
    EXPECT_EQ(world.sceneName(), "Menu");
}

}  // namespace
