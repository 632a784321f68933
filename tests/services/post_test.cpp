// Post: the submission form, every outcome of the answer, against a stub server and against the
// real leaderboard server (over HTTP and HTTPS).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/random.h"
#include "tests/server/server_process.h"
#include "tests/services/client_world.h"
#include "tests/services/test_authority.h"

using client_testing::ClientWorld;
using client_testing::ScopedEnv;
using client_testing::StubServer;

namespace {

// Most tests here build a Post in a ClientWorld, send a score through it and then read the world's
// result text and log. The base address given to the world chooses who answers: a stub with a
// canned reply, a closed port, a server that stays silent or a real server process. Answers arrive
// while the world is stepped, so a test calls SendGameData first, then waits with
// WaitForResultChange or Settle, and only then checks. WaitForResultChange takes the text that
// stands there beforehand, so it has to match what BuildSubmission was given.
struct Reply {
    int status;
    std::string body;
};

// The handler captures the reply by value, because it runs long after the caller's temporary is
// gone. An empty body sets no content at all, so the 204 case carries no JSON content type either.
StubServer Answering(const Reply& reply) {
    return StubServer([reply](const httplib::Request&, httplib::Response& res) {
        res.status = reply.status;
        if (!reply.body.empty()) res.set_content(reply.body, "application/json");
    });
}

TEST(Post, SendsTheThreeFieldsInOrderPercentEncoded) {
    struct Case { std::string name; int score; std::string body; };
    // A blank becomes "+", "&" becomes %26 and "=" becomes %3D, so a name can't break the form
    // apart. An empty name still sends its field, and -17 goes out unchanged: judging the score is
    // left to the server.
    const std::vector<Case> cases = {
        {"Ann Lee", 42, "match_id=mid0123&username=Ann+Lee&score=42"},
        {"", 0, "match_id=mid0123&username=&score=0"},
        {"a&b=c", -17, "match_id=mid0123&username=a%26b%3Dc&score=-17"},
    };
    for (const Case& c : cases) {
        StubServer stub = Answering({200, R"({"error":false,"message":"thanks"})"});
        ClientWorld world(stub.base());
        Post* post = world.BuildSubmission();
        post->SendGameData("mid0123", c.name, c.score);
        world.WaitForResultChange("");
        EXPECT_EQ(world.resultText->text, "thanks");
        EXPECT_EQ(stub.last().path, "/wp-json/leaderboard/v1/add");
        EXPECT_EQ(stub.last().body, c.body);
        // The stub decodes the form again, so this checks the round trip as well as the exact
        // bytes above.
        EXPECT_EQ(stub.last().get_param_value("username"), c.name);
    }
}

TEST(Post, ShowsEachAnswerAsTheTableSays) {
    struct Case { Reply reply; std::string shown; std::string logged; };
    // Only status 200 gets its message shown, whether "error" is true or false; a 200 without a
    // message shows an empty text. Any other status in the table gives the fixed text, even 201
    // and 429, whose bodies do hold a message.
    const std::vector<Case> cases = {
        {{200, R"({"error":false,"message":"Score saved: place 2 of 9","extra":1})"}, "Score saved: place 2 of 9", ""},
        {{200, R"({"error":true,"message":"This match id is not valid."})"}, "This match id is not valid.", ""},
        {{200, R"({"error":false})"}, "", ""},
        {{201, R"({"error":false,"message":"made"})"}, "error, try it later!", "Error response code:201"},
        {{204, ""}, "error, try it later!", "Error response code:204"},
        {{429, R"({"error":true,"message":"slow down"})"}, "error, try it later!", "Error response code:429"},
        {{500, "oops"}, "error, try it later!", "Error response code:500"},
    };
    for (const Case& c : cases) {
        StubServer stub = Answering(c.reply);
        ClientWorld world(stub.base());
        // Starting from "previous" makes the row that shows an empty text observable: the change
        // from "previous" to "" ends the wait, while an empty start would look the same as no
        // answer.
        Post* post = world.BuildSubmission("previous");
        post->SendGameData("mid1", "n", 1);
        world.WaitForResultChange("previous");
        EXPECT_EQ(world.resultText->text, c.shown) << c.reply.status << " " << c.reply.body;
        // An empty `logged` means the log is not checked, not that it must stay silent.
        if (!c.logged.empty()) {
            EXPECT_TRUE(world.log.Contains(c.logged)) << c.logged;
        }
    }
}

TEST(Post, ABodyThatIsNotAJsonObjectKeepsThePreviousTextAndLogsTheReader) {
    // The array and the string are valid JSON, so these two cases need a check for an object and
    // not just a successful parse.
    for (const std::string body : {"<html>proxy error</html>", "[1,2]", "\"text\""}) {
        StubServer stub = Answering({200, body});
        ClientWorld world(stub.base());
        Post* post = world.BuildSubmission("previous");
        const size_t before = world.log.lines().size();
        post->SendGameData("mid1", "n", 1);
        // The text must not change here, so WaitForResultChange has nothing to wait for; a new log
        // line is the signal instead. The loop is bounded, and without a line the ASSERT_GT below
        // fails.
        for (int i = 0; i < 1500 && world.log.lines().size() == before; ++i) world.Settle(1);
        // A few more steps give a late write to the text the chance to show up.
        world.Settle(5);
        EXPECT_EQ(world.resultText->text, "previous") << body;
        ASSERT_GT(world.log.lines().size(), before) << body;
        EXPECT_NE(world.log.lines().back().find("parse"), std::string::npos) << world.log.lines().back();
    }
}

// "result" shows the request's address, a blank and the error; the log gets the error text.
TEST(Post, NetworkFailuresShowTheAddressAndTheErrorAndLogTheError) {
    const std::string refusedBase = "http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/wp-json/leaderboard/v1/";
    ClientWorld world(refusedBase);
    Post* post = world.BuildSubmission();
    post->SendGameData("mid1", "n", 1);
    world.WaitForResultChange("");
    const std::string shown = world.resultText->text;
    // rfind with position 0 is a test for the prefix. It has to be an ASSERT, since the substr
    // below cuts by the prefix's length.
    ASSERT_EQ(shown.rfind(refusedBase + "add ", 0), 0u) << shown;
    // The rest is compared with the log's last line instead of a fixed wording, so the test does
    // not depend on how the refusal is phrased.
    const std::string error = shown.substr((refusedBase + "add ").size());
    EXPECT_FALSE(error.empty()) << "the error itself is shown";
    ASSERT_FALSE(world.log.lines().empty());
    EXPECT_EQ(world.log.lines().back(), error);

    // Set before the second world sends its request: 0.4 seconds is what the expected text below
    // reports as 400 milliseconds.
    const ScopedEnv timeout("ARCWYN_HTTP_TIMEOUT_SECONDS", "0.4");
    client_testing::SilentServer silent;
    const std::string silentBase = "http://127.0.0.1:" + std::to_string(silent.port()) + "/wp-json/leaderboard/v1/";
    ClientWorld hanging(silentBase);
    hanging.BuildSubmission()->SendGameData("mid1", "n", 1);
    hanging.WaitForResultChange("");
    EXPECT_EQ(hanging.resultText->text, silentBase + "add timed out after 400 milliseconds");
    EXPECT_TRUE(hanging.log.Contains("timed out after 400 milliseconds"));
}

TEST(Post, TwoPendingSubmissionsEachWriteTheirOwnOutcome) {
    // Declared before the stub, so it outlives the handler that holds a reference to it.
    int calls = 0;
    StubServer stub([&calls](const httplib::Request& req, httplib::Response& res) {
        ++calls;
        res.set_content(nlohmann::json{{"error", false}, {"message", "got " + req.get_param_value("score")}}.dump(),
                        "application/json");
    });
    ClientWorld world(stub.base());
    Post* post = world.BuildSubmission();
    post->SendGameData("mid1", "n", 1);
    post->SendGameData("mid2", "n", 2);
    // WaitForResultChange would return at the first answer; a fixed number of steps lets both
    // arrive. Their order is not fixed, so either text may be the one left standing.
    world.Settle(120);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(world.resultText->text == "got 1" || world.resultText->text == "got 2") << world.resultText->text;
}

TEST(Post, BackLoadsTheMenu) {
    ClientWorld world("http://127.0.0.1:9/");
    world.BuildSubmission()->Back();
    world.Step(1 / 60.0f);
    EXPECT_EQ(world.sceneName(), "Menu");
}

// Against the real server: scores arrive, names survive the form, refusals are shown.
class PostToRealServer : public ::testing::Test {
protected:
    // Has to run before Base or Submit, which use server_. Each call gets a database in a new
    // folder, so the places the server reports count from an empty board; `extra` follows the
    // database arguments.
    void Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--db", "sqlite:" + testing_support::MakeTempDir("post-db") + "/lb.sqlite3"};
        args.insert(args.end(), extra.begin(), extra.end());
        server_ = std::make_unique<server_testing::ServerProcess>(args);
        ASSERT_TRUE(server_->started()) << server_->Output();
    }
    std::string Base() const { return server_->origin() + "/wp-json/leaderboard/v1/"; }
    // Each submission has a world of its own and returns the text shown, so only the server
    // carries anything from one call to the next.
    std::string Submit(const std::string& mid, const std::string& name, int score) {
        ClientWorld world(Base());
        world.BuildSubmission()->SendGameData(mid, name, score);
        world.WaitForResultChange("");
        return world.resultText->text;
    }
    std::unique_ptr<server_testing::ServerProcess> server_;
};

TEST_F(PostToRealServer, ScoresArriveAndNamesComeBackIntact) {
    Start();
    const std::string mid = "mid" + engine::NewGuidHex();
    EXPECT_EQ(Submit(mid, "Ann & Bo = \"best\" 100%", 12), "Score saved: place 1 of 1");
    // 30 beats the 12 already there, hence place 1 of 2. The empty name is accepted and comes back
    // as "Anonymous" in the listing below.
    EXPECT_EQ(Submit("mid" + engine::NewGuidHex(), "", 30), "Score saved: place 1 of 2");
    // The same match id again: the 99 is dropped, and the listing still shows 12 for it. The -4
    // after it adds no row either.
    EXPECT_EQ(Submit(mid, "again", 99), "This match was already sent; its first score stays.");
    EXPECT_EQ(Submit("mid" + engine::NewGuidHex(), "n", -4), "The score must be a whole number from 0 to 1000000.");

    ClientWorld listing(Base());
    listing.BuildListing();
    // Cells are place, match id, name and score. The first row's id was made inline and not kept,
    // so that cell is taken from the listing itself; the second row's id is checked for real.
    const std::vector<std::vector<std::string>> expected = {
        {"1.", listing.Rows().at(0).at(1), "Anonymous", "30"},
        {"2.", mid, "Ann & Bo = \"best\" 100%", "12"},
    };
    EXPECT_EQ(listing.Rows(), expected);
}

TEST_F(PostToRealServer, TheGameSpeaksHttpsWhenItTrustsTheAuthority) {
    const auto authority = client_testing::MakeTestAuthority();
    ASSERT_TRUE(authority.error.empty()) << authority.error;
    Start({"--tls-cert", authority.certFile, "--tls-key", authority.keyFile});
    ASSERT_EQ(Base().rfind("https://", 0), 0u);

    // An unknown authority is a network error: the address and curl's reason.
    EXPECT_EQ(Submit("mid" + engine::NewGuidHex(), "n", 5).rfind(Base() + "add SSL", 0), 0u);

    // Set only after the refused attempt, which needs the authority to be unknown. It stays in
    // force to the end of the test, so the listing can connect too.
    const ScopedEnv ca("ARCWYN_HTTP_CA_FILE", authority.caFile);
    // Place 1 of 1 also shows that the refused attempt stored nothing.
    EXPECT_EQ(Submit("mid" + engine::NewGuidHex(), "secure", 5), "Score saved: place 1 of 1");
    ClientWorld listing(Base());
    listing.BuildListing();
    ASSERT_EQ(listing.Rows().size(), 1u);
    EXPECT_EQ(listing.Rows()[0][2], "secure");
}

}  // namespace
