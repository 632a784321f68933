// The engine's HTTP layer: form encoding, the awaited POST and GET inside a routine, the blocking GET,
// time-outs and TLS verification.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/http.h"
#include "engine/platform/http_exchange.h"
#include "tests/server/server_process.h"
#include "tests/services/test_authority.h"
#include "tests/support/stub_server.h"
#include "tests/support/test_support.h"

using namespace engine;
using client_testing::ScopedEnv;
using client_testing::StubServer;

namespace {

// Sends one request from a routine and counts the frames that ran while it was in flight.
class Sender : public ComponentT<Sender> {
public:
    // Go sets this last, once the response is stored, so whoever sees it true can read the
    // response. Start does not clear it: a caller that sends a second request with the same
    // component must reset it first.
    bool done = false;
    // Counts updates for as long as done is false, whether or not a request has been started, so
    // it is an upper figure for the frames in flight and is compared only with wide margins.
    int framesWaited = 0;
    HttpResponse response;
    // The request is moved on into the routine, so nothing of it stays behind in this call.
    void Start(WebRequest www) { StartRoutine(Go(std::move(www))); }
    void OnUpdate() override {
        if (!done) ++framesWaited;
    }

private:
    // The request is taken by value because a coroutine keeps its parameters in its own frame: it
    // has to live across the suspension, long after Start has returned. A reference here would
    // dangle.
    Routine Go(WebRequest www) {
        co_await www.Send();
        response = www.response();
        done = true;
    }
};

// Sends the request from a routine and steps frames until it has ended.
HttpResponse AwaitInRoutine(WebRequest www, int* frames = nullptr) {
    // The world belongs to this call and takes the sender with it at the end, so the result is
    // returned as a copy and not as a reference into the component.
    testing_support::TestWorld world;
    Sender* sender = nullptr;
    world.Build([&] { sender = world.CreateObject("Sender")->AddComponent<Sender>(); });
    world.Step(1 / 60.0f);
    sender->Start(std::move(www));
    // At least 3000 × 2 ms = 6 s of waiting, after which a stuck request fails the expectation
    // below instead of hanging the run. A test that expects a time-out must set one well under
    // that.
    for (int i = 0; i < 3000 && !sender->done; ++i) {
        world.Step(1 / 60.0f);
        // A step moves the game's clock by 1/60 s whatever the real time, while the request needs
        // real time. Without the pause the 3000 turns could be used up before the network had
        // answered.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value. After
    // a failure the caller gets the response as it stood before any answer.
    EXPECT_TRUE(sender->done) << "the request never ended";
    if (frames) *frames = sender->framesWaited;
    return sender->response;
}

HttpResponse SendAndWait(const std::string& url, const FormFields& fields, int* frames = nullptr) {
    return AwaitInRoutine(WebRequest::PostForm(url, fields), frames);
}

// A space becomes a plus, letters, digits and - . _ * stay, and any other byte becomes a percent
// sign with two upper-case hex digits. UTF-8 goes byte by byte: C3 A9 gives %C3%A9. The case with
// a zero byte passes its length, as a plain C string would end there.
TEST(FormEncoding, EncodesEveryByteThatIsNotPlain) {
    struct Case { std::string in, out; };
    for (const Case& c : std::vector<Case>{{"abcXYZ019", "abcXYZ019"},
                                           {"-._*", "-._*"},
                                           {"a b", "a+b"},
                                           {"a&b=c", "a%26b%3Dc"},
                                           {"100%+~/?#\"'", "100%25%2B%7E%2F%3F%23%22%27"},
                                           {"\xC3\xA9\xF0\x9F\x94\xA5", "%C3%A9%F0%9F%94%A5"},
                                           {std::string("\0\n", 2), "%00%0A"},
                                           {"", ""}})
        EXPECT_EQ(PercentEncode(c.in), c.out) << c.in;
    // Fields keep the order they were given in, and an empty value keeps its key and equals sign.
    EXPECT_EQ(EncodeForm({{"match_id", "mid1"}, {"username", ""}, {"score", "-5"}}), "match_id=mid1&username=&score=-5");
    // Keys are encoded just as values are.
    EXPECT_EQ(EncodeForm({{"a b", "c&d"}}), "a+b=c%26d");
}

TEST(WebRequest, PostsTheFormInOrderAndReportsStatusAndBody) {
    StubServer stub([](const httplib::Request&, httplib::Response& res) {
        // A 201 and not the usual 200, so a status that was merely assumed would show.
        res.status = 201;
        res.set_content("made", "text/plain");
    });
    const std::string url = stub.base() + "add";
    int frames = 0;
    const HttpResponse r = SendAndWait(url, {{"match_id", "m"}, {"username", "Ann & Bo = \"x\""}, {"score", "-3"}}, &frames);
    EXPECT_FALSE(r.networkError) << r.error;
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.body, "made");
    EXPECT_EQ(r.url, url);
    const httplib::Request seen = stub.last();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/wp-json/leaderboard/v1/add");
    EXPECT_EQ(seen.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    // The raw body pins the order and the encoding; the parameter read below shows that a server
    // decodes it back to the name as typed, quotes and ampersand included.
    EXPECT_EQ(seen.body, "match_id=m&username=Ann+%26+Bo+%3D+%22x%22&score=-3");
    EXPECT_EQ(seen.get_param_value("username"), "Ann & Bo = \"x\"");
}

TEST(WebRequest, RefusedConnectionIsANetworkError) {
    const std::string url = "http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/add";
    const HttpResponse r = SendAndWait(url, {{"a", "b"}});
    EXPECT_TRUE(r.networkError);
    // The first letter is left out so that both "Connect" and "connect" match.
    EXPECT_NE(r.error.find("onnect"), std::string::npos) << r.error;
    // With no answer there is no status, so it stays 0 and networkError is what tells the failure.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.url, url);
}

TEST(WebRequest, ASilentServerTimesOutWhileFramesGoOn) {
    // Set before the request is built, and kept to the end of the test, so the 400 ms hold for the
    // whole exchange.
    const ScopedEnv timeout("ARCWYN_HTTP_TIMEOUT_SECONDS", "0.4");
    client_testing::SilentServer silent;
    int frames = 0;
    const HttpResponse r = SendAndWait("http://127.0.0.1:" + std::to_string(silent.port()) + "/add", {{"a", "b"}}, &frames);
    EXPECT_TRUE(r.networkError);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    // Each turn of the loop sleeps at least 2 ms, so 400 ms leave room for up to some 200 frames.
    // Ten is far below that even on a slow machine, yet out of reach if the send blocked the
    // frame.
    EXPECT_GT(frames, 10) << "frames must keep running while the request waits";
}

TEST(HttpGet, ReturnsTheBodyOrTheFailure) {
    StubServer stub([](const httplib::Request& req, httplib::Response& res) {
        res.set_content("{\"path\":\"" + req.path + "\"}", "application/json");
    });
    // This call blocks until the answer is there, so it needs neither a world nor frames.
    const HttpResponse ok = HttpGet(stub.base() + "get");
    EXPECT_FALSE(ok.networkError);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "{\"path\":\"/wp-json/leaderboard/v1/get\"}");
    EXPECT_EQ(stub.last().method, "GET");

    const HttpResponse refused = HttpGet("http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/get");
    EXPECT_TRUE(refused.networkError);
    EXPECT_FALSE(refused.error.empty());

    // Shortened only now, so the two requests above ran without this deadline.
    const ScopedEnv timeout("ARCWYN_HTTP_TIMEOUT_SECONDS", "0.3");
    client_testing::SilentServer silent;
    const HttpResponse late = HttpGet("http://127.0.0.1:" + std::to_string(silent.port()) + "/get");
    EXPECT_TRUE(late.networkError);
    EXPECT_NE(late.error.find("timed out"), std::string::npos) << late.error;
}

// Steps frames until the sender's routine has its answer.
void WaitFor(testing_support::TestWorld& world, const Sender& sender) {
    // Same bound as in AwaitInRoutine, but on a world the caller keeps, which lets one sender
    // carry several requests in turn.
    for (int i = 0; i < 3000 && !sender.done; ++i) {
        world.Step(1 / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(sender.done) << "the request never ended";
}

// The GET runs in the background as the POST does: a silent server holds the routine, not the
// frames. And it carries no header of the game's own.
TEST(WebRequest, AnAwaitedGetRunsInTheBackgroundAndSendsNoHeaderOfItsOwn) {
    StubServer stub([](const httplib::Request&, httplib::Response& res) { res.set_content("[1,2]", "application/json"); });
    testing_support::TestWorld world;
    Sender* sender = nullptr;
    world.Build([&] { sender = world.CreateObject("Sender")->AddComponent<Sender>(); });
    world.Step(1 / 60.0f);
    sender->Start(WebRequest::Get(stub.base() + "get"));
    WaitFor(world, *sender);
    EXPECT_FALSE(sender->response.networkError) << sender->response.error;
    EXPECT_EQ(sender->response.status, 200);
    EXPECT_EQ(sender->response.body, "[1,2]");
    const httplib::Request seen = stub.last();
    EXPECT_EQ(seen.method, "GET");
    EXPECT_EQ(seen.path, "/wp-json/leaderboard/v1/get");
    // Many HTTP libraries add a User-Agent unasked, so its absence has to be checked at the
    // server.
    EXPECT_FALSE(seen.has_header("User-Agent")) << seen.get_header_value("User-Agent");
    EXPECT_TRUE(seen.body.empty());

    const ScopedEnv timeout("ARCWYN_HTTP_TIMEOUT_SECONDS", "0.4");
    client_testing::SilentServer silent;
    // Both are left over from the first request. With done still true, WaitFor would return at
    // once and the checks would read the old answer.
    sender->done = false;
    sender->framesWaited = 0;
    sender->Start(WebRequest::Get("http://127.0.0.1:" + std::to_string(silent.port()) + "/get"));
    // Checked before any step: Start has to come back while the server is still silent.
    EXPECT_FALSE(sender->done) << "the frame waited for the answer";
    WaitFor(world, *sender);
    EXPECT_TRUE(sender->response.networkError);
    EXPECT_NE(sender->response.error.find("timed out"), std::string::npos) << sender->response.error;
    EXPECT_GT(sender->framesWaited, 10) << "frames must keep running while the download waits";
}

TEST(HttpLimits, AnAnswerPastTheCapFailsWithItsTextInEveryKindOfRequest) {
    const ScopedEnv cap("ARCWYN_HTTP_MAX_ANSWER_BYTES", "65536");
    // Far longer than the cap should take to trip, so an endless answer has to be ended by its
    // size and not by the clock.
    const ScopedEnv timeout("ARCWYN_HTTP_TIMEOUT_SECONDS", "20");
    StubServer stub([](const httplib::Request& req, httplib::Response& res) {
        if (req.path.ends_with("/endless")) return client_testing::AnswerForever(res);
        // Exactly the cap for "fits" and one byte more for any other path, which pins the limit
        // from both sides.
        const size_t size = req.path.ends_with("/fits") ? 65536 : 65537;
        res.set_content(std::string(size, 'a'), "text/plain");
    });
    const std::string tooLarge = "the answer is larger than the 64 KiB allowed";
    // 65536 / 1024 = 64, hence KiB in the text.
    EXPECT_EQ(ExchangeLimits::TooLargeText(65536), tooLarge);
    for (const char* path : {"endless", "one-byte-over"}) {
        const HttpResponse get = HttpGet(stub.base() + path);
        EXPECT_TRUE(get.networkError) << path;
        EXPECT_EQ(get.error, tooLarge) << path;
        EXPECT_TRUE(get.body.empty()) << path;
        // Together with the blocking GET above, this covers the posted form and the awaited GET.
        // Both have ended before the loop body first runs, as the list is built first.
        for (const HttpResponse& awaited : {SendAndWait(stub.base() + path, {{"a", "b"}}), AwaitInRoutine(WebRequest::Get(stub.base() + path))}) {
            EXPECT_TRUE(awaited.networkError) << path;
            EXPECT_EQ(awaited.error, tooLarge) << path;
            EXPECT_TRUE(awaited.body.empty()) << path;
        }
    }
    // An answer as large as the cap is still allowed; only going past it fails.
    const HttpResponse fits = HttpGet(stub.base() + "fits");
    EXPECT_FALSE(fits.networkError) << fits.error;
    EXPECT_EQ(fits.body.size(), 65536u);
}

TEST(HttpLimits, AnEndlessAnswerBelowTheCapEndsAtTheTimeOut) {
    // The server never stops sending, so a limit on silence between pieces would not end this. The
    // 500 ms have to count for the whole exchange.
    const ScopedEnv timeout("ARCWYN_HTTP_TIMEOUT_SECONDS", "0.5");
    StubServer stub([](const httplib::Request&, httplib::Response& res) { client_testing::AnswerForever(res); });
    const HttpResponse get = HttpGet(stub.base() + "get");
    EXPECT_TRUE(get.networkError);
    EXPECT_EQ(get.error, "timed out after 500 milliseconds");
    // What had come in by then is dropped, so a caller cannot take a part for the whole.
    EXPECT_TRUE(get.body.empty());
    for (const HttpResponse& awaited : {SendAndWait(stub.base() + "add", {{"a", "b"}}), AwaitInRoutine(WebRequest::Get(stub.base() + "get"))}) {
        EXPECT_TRUE(awaited.networkError);
        EXPECT_EQ(awaited.error, "timed out after 500 milliseconds");
        EXPECT_TRUE(awaited.body.empty());
    }
}

TEST(HttpLimits, TheDeadlineAndTheCapHoldForEveryPieceATransportHandsOver) {
    // The limits every transport feeds, on a clock of the test's own.
    HttpOptions options;
    options.totalTimeoutMs = 1000;
    options.maxAnswerBytes = 10;
    // Times are made up from a fixed start, so the test neither sleeps nor depends on the
    // machine's speed. The hour keeps them clear of the clock's zero.
    const auto start = ExchangeLimits::Clock::time_point{} + std::chrono::hours(1);
    const auto at = [&](int ms) { return start + std::chrono::milliseconds(ms); };

    ExchangeLimits limits(options, start);
    HttpResponse r;
    EXPECT_TRUE(limits.Receive("hello", r, at(10)));
    EXPECT_FALSE(limits.PastDeadline(r, at(999)));
    // "hello" and "world" make exactly the 10 bytes allowed, 1 ms before the deadline: both limits
    // are touched and neither is passed.
    EXPECT_TRUE(limits.Receive("world", r, at(999)));
    EXPECT_EQ(r.body, "helloworld");
    EXPECT_FALSE(limits.Receive("", r, at(1000)));  // a piece at the deadline is refused, however small
    EXPECT_TRUE(r.networkError);
    EXPECT_EQ(r.error, "timed out after 1000 milliseconds");
    EXPECT_TRUE(r.body.empty());
    EXPECT_TRUE(limits.stopped());
    // The time given is before the deadline, so only the remembered stop can refuse this piece.
    EXPECT_FALSE(limits.Receive("x", r, at(0)));  // once stopped, it stays stopped

    // A fresh object for each case, since a stop is final.
    ExchangeLimits quiet(options, start);
    HttpResponse waiting;
    EXPECT_TRUE(quiet.PastDeadline(waiting, at(1500)));  // a transport waiting with no data asks too
    EXPECT_EQ(waiting.error, "timed out after 1000 milliseconds");

    ExchangeLimits small(options, start);
    HttpResponse big;
    EXPECT_TRUE(small.Receive("0123456789", big, at(1)));
    // The eleventh byte is refused and the ten already held are thrown away. So small a cap is
    // told in bytes, not in KiB.
    EXPECT_FALSE(small.Receive("!", big, at(2)));
    EXPECT_EQ(big.error, "the answer is larger than the 10 bytes allowed");
    EXPECT_TRUE(big.body.empty());
}

TEST(HttpGet, OnlyHttpAndHttpsAreSpoken) {
    // The file address names a file that many Linux systems have: a transport that spoke file:
    // would come back with a body.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        const HttpResponse r = HttpGet(url);
        EXPECT_TRUE(r.networkError) << url;
        EXPECT_TRUE(r.body.empty()) << url;
    }
}

TEST(Tls, TheTestAuthorityIsTrustedOnlyThroughTheSetting) {
    const auto authority = client_testing::MakeTestAuthority();
    ASSERT_TRUE(authority.error.empty()) << authority.error;
    const std::string db = "sqlite:" + testing_support::MakeTempDir("tls-db") + "/lb.sqlite3";
    server_testing::ServerProcess server({"--db", db, "--tls-cert", authority.certFile, "--tls-key", authority.keyFile});
    ASSERT_TRUE(server.started()) << server.Output();
    // rfind from position 0 finds the prefix only at the very start, so this is a starts-with
    // check.
    ASSERT_EQ(server.origin().rfind("https://", 0), 0u);
    const std::string url = server.origin() + "/wp-json/leaderboard/v1/get";

    // Has to come before the setting below, as it shows the refusal without it. The pair also
    // needs the setting to be looked up again for a later request and not just once per process.
    const HttpResponse untrusted = HttpGet(url);
    EXPECT_TRUE(untrusted.networkError);
    EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;

    const ScopedEnv ca("ARCWYN_HTTP_CA_FILE", authority.caFile);
    const HttpResponse trusted = HttpGet(url);
    EXPECT_FALSE(trusted.networkError) << trusted.error;
    EXPECT_EQ(trusted.status, 200);
    // The database is new, so the board is at season 1 with no matches.
    EXPECT_EQ(trusted.body, "{\"current_season\":1,\"matches\":[]}");
    // The certificate names 127.0.0.1 only: another name for the same server is refused.
    const HttpResponse wrongName = HttpGet("https://localhost:" + std::to_string(server.port()) + "/healthz");
    EXPECT_TRUE(wrongName.networkError);
}

}  // namespace
