#pragma once
// HTTP client: libcurl on the desktop, the page's fetch in the browser. A form POST and a GET run
// in the platform's network layer while a routine waits for them, so the frame never blocks (a
// phone kills an app whose main thread stops answering); HttpGet is the desktop's plain GET that
// blocks its caller, for tools and tests. Requests carry no header of the game's own (the POST
// its form's Content-Type). All keep to the limits of the settings below; the desktop verifies
// TLS peers always and speaks only http:// and https://, and the browser does both itself.
// (http_exchange.h is what the platform transports share.)
//
//   Routine Submit() {
//       WebRequest www = WebRequest::PostForm(url, {{"match_id", id}, {"score", "12"}});
//       co_await www.Send();
//       if (www.response().networkError) Log(www.response().error);
//   }
//
// Settings: "http_connect_timeout_seconds" (default 3), "http_timeout_seconds" (the whole
// exchange, a hard limit: default 5), "http_max_answer_bytes" (the largest answer body taken:
// default 32 MiB; a larger one fails with "the answer is larger than the 32 MiB allowed"),
// "http_ca_file" (a PEM file of extra certificate authorities to trust, e.g. a test authority).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

struct HttpResponse {
    bool networkError = false;  // no answer: refused, name, TLS, time-out...
    std::string error;          // what went wrong, when networkError
    std::string url;
    int64_t status = 0;         // HTTP status of the answer; 0 without one
    std::string body;
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded: letters, digits and "*-._" stay, a space becomes "+",
// every other byte of the UTF-8 text becomes %XX.
std::string PercentEncode(std::string_view text);
// "name=value" pairs in the given order, joined by "&".
std::string EncodeForm(const FormFields& fields);

struct HttpOptions {
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 5000;
    // The largest board our server sends (100,000 entries of the longest names) is about 18 MB.
    int64_t maxAnswerBytes = int64_t{32} << 20;
    std::string extraCaFile;
    bool acceptCompressed = false;  // a GET's answer may come gzip-compressed (AcceptCompressed)
};
// The options from the settings (read on the calling thread).
HttpOptions HttpOptionsFromSettings();

class WebRequest {
public:
    // Prepares a POST of the form; nothing is sent before Send().
    static WebRequest PostForm(const std::string& url, const FormFields& fields);
    // Prepares a POST of `body` as it stands, of `contentType`; with `gzip` it travels compressed
    // ("Content-Encoding: gzip", done off the game's thread). Nothing is sent before Send().
    static WebRequest PostBody(const std::string& url, std::string body, const std::string& contentType, bool gzip = false);
    // Prepares a GET; nothing is sent before Send().
    static WebRequest Get(const std::string& url);

    // Before the request is sent: a deadline of its own for the whole exchange, instead of the
    // "http_timeout_seconds" setting (a large upload or download on a phone's network).
    void SetTimeout(std::chrono::milliseconds whole);
    // Before a GET is sent: the answer may come compressed (the browser always takes it so).
    void AcceptCompressed();
    // Starts the transfer without a routine awaiting it; isDone() tells when it has ended.
    void Start();
    WebRequest(WebRequest&&) noexcept = default;
    WebRequest& operator=(WebRequest&&) noexcept = default;
    ~WebRequest();

    // Awaitable: starts the transfer (once) and resumes the routine when it has ended.
    struct SendAwaiter;
    SendAwaiter Send();
    bool isDone() const;
    // The outcome; complete once isDone() (a failure "timed out after ..." when the deadline
    // passed first).
    const HttpResponse& response() const;

    struct State;

private:
    explicit WebRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

struct WebRequest::SendAwaiter {
    std::shared_ptr<State> state;
    bool await_ready();
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Performs a GET and returns when the answer is complete (or has failed). Desktop only
// (platform/desktop/http_get.cpp): the browser build has none, as nothing may block there.
HttpResponse HttpGet(const std::string& url);

}  // namespace engine
