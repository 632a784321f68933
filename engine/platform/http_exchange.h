#pragma once
// What every HTTP transport shares (libcurl on the desktop, fetch in the browser): one exchange's
// state between the game side and the transport, and the two limits that hold whatever the
// transport does: the answer's size cap and the hard deadline of the whole exchange.
//
// A transport feeds every piece of the answer's body to ExchangeLimits::Receive and stops as soon
// as it says no; it also asks PastDeadline whenever it gets the chance while waiting. The game
// side of an asynchronous request gives up on its own at the deadline (WebRequest::Send), so a
// transport that hangs cannot hold a routine longer than the time-out.
#include <atomic>
#include <chrono>
#include <string>
#include <string_view>

#include "engine/platform/http.h"

namespace engine {

class ExchangeLimits {
public:
    using Clock = std::chrono::steady_clock;
    explicit ExchangeLimits(const HttpOptions& options, Clock::time_point start = Clock::now());

    // Appends a piece of the body to `response`. False once the body would pass the cap or the
    // deadline has passed: `response` then holds the failure (networkError, its text, no body)
    // and the transport must stop the transfer.
    bool Receive(std::string_view piece, HttpResponse& response, Clock::time_point now = Clock::now());
    // True, and the time-out failure in `response`, once the deadline has passed.
    bool PastDeadline(HttpResponse& response, Clock::time_point now = Clock::now());
    // Whether a limit has stopped the exchange (its failure text is already in the response).
    bool stopped() const { return stopped_; }
    Clock::time_point deadline() const { return deadline_; }

    // "the answer is larger than the 32 MiB allowed"
    static std::string TooLargeText(int64_t maxBytes);
    // "timed out after 5000 milliseconds"
    static std::string TimedOutText(long totalTimeoutMs);

private:
    void Stop(HttpResponse& response, std::string text);

    HttpOptions options_;
    Clock::time_point deadline_;
    bool stopped_ = false;
};

// One asynchronous exchange, shared by the routine that awaits it and the transport.
struct WebRequest::State {
    explicit State(HttpOptions o) : options(std::move(o)), limits(options) {}

    std::string url;
    bool get = false;  // a GET, else a POST
    std::string body;  // the encoded form, or the body as it is
    FormFields form;   // a form POST's fields, one by one (what a capture keeps)
    std::string contentType = "application/x-www-form-urlencoded";
    bool gzip = false;  // a POST's body travels gzip-compressed
    HttpOptions options;
    ExchangeLimits limits;  // the transport's, once the request is sent

    // Game side only.
    bool sent = false;
    ExchangeLimits::Clock::time_point deadline;
    bool gaveUp = false;          // the deadline passed before the transport finished
    bool captured = false;        // kept by a NetworkCapture instead of sent: never settles
    HttpResponse givenUpResponse;  // what the routine sees then

    std::atomic<bool> abandoned{false};  // set by the game side; the transport stops at its next chance
    std::atomic<bool> done{false};
    HttpResponse response;  // written by the transport before `done`
};

// The transport of this platform (platform/desktop/http_curl.cpp, platform/web/http_fetch.cpp).
namespace http_transport {
// Starts the form POST of `state` and returns at once; the transport fills `state->response`
// and then sets `state->done`.
void StartPost(std::shared_ptr<WebRequest::State> state);
// Starts the GET of `state` the same way: it runs in the background on every platform.
void StartGet(std::shared_ptr<WebRequest::State> state);
// Performs a GET and returns when it has ended, within the limits. The desktop's only.
void PerformGet(const std::string& url, const HttpOptions& options, ExchangeLimits& limits, HttpResponse& response);
}  // namespace http_transport

}  // namespace engine
