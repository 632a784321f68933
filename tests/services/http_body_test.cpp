// A POST of a body as it is (a recording): its content type, gzip on request, a deadline of its
// own, and a request polled without a routine.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/platform/http.h"
#include "tests/support/stub_server.h"

using namespace engine;
using client_testing::StubServer;

namespace {

// Starts `www` without a routine and polls it until it has ended (or 5 s have passed).
HttpResponse StartAndPoll(WebRequest& www) {
    www.Start();
    for (int i = 0; i < 2500 && !www.isDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(www.isDone());
    return www.response();
}

TEST(PostBody, TheBodyGoesAsItIsWithItsContentTypeAndGzipWhenAsked) {
    StubServer stub([](const httplib::Request&, httplib::Response& res) { res.set_content("taken", "text/plain"); });
    const std::string text = "frame 1 touch begin 0 100 200\nframes 1\n";
    for (const bool gzip : {false, true}) {
        SCOPED_TRACE(gzip);
        WebRequest www = WebRequest::PostBody(stub.base() + "run?match_id=m", text, "text/plain; charset=utf-8", gzip);
        const HttpResponse r = StartAndPoll(www);
        EXPECT_FALSE(r.networkError) << r.error;
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, "taken");
        const httplib::Request seen = stub.last();
        EXPECT_EQ(seen.method, "POST");
        EXPECT_EQ(seen.get_param_value("match_id"), "m");
        EXPECT_EQ(seen.get_header_value("Content-Type"), "text/plain; charset=utf-8");
        EXPECT_EQ(seen.get_header_value("Content-Encoding"), gzip ? "gzip" : "");
        EXPECT_EQ(seen.body, text) << "as sent, or as the server unpacked it";
    }
}

TEST(PostBody, ARequestsOwnDeadlineHoldsInsteadOfTheSettings) {
    client_testing::SilentServer silent;
    WebRequest www = WebRequest::PostBody("http://127.0.0.1:" + std::to_string(silent.port()) + "/run", "x", "text/plain");
    www.SetTimeout(std::chrono::milliseconds(300));
    const HttpResponse r = StartAndPoll(www);
    EXPECT_TRUE(r.networkError);
    EXPECT_NE(r.error.find("timed out after 300 milliseconds"), std::string::npos) << r.error << " (not the settings' 5000)";
}

}  // namespace
