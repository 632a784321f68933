#pragma once
// The network turned off, for a replay: while a NetworkCapture lives no request of the game
// reaches a server. Each request is kept instead, with what it would have sent, and is never
// answered: an awaited request stays pending (so nothing in the replay depends on when an answer
// would have come), and the blocking HttpGet fails at once. The verifier judges a run by the score
// its replay would have sent; the game's viewer plays a run without sending its score again.
//
//   engine::NetworkCapture capture;           // before the replay's first frame
//   ... step the world ...
//   for (const auto& r : capture.requests())  // the form POSTs and GETs it would have made
//       if (!r.get && r.url.ends_with("add")) ...
//
// One capture at a time: a second one replaces the first until it ends.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/http.h"

namespace engine {

class NetworkCapture {
public:
    struct Request {
        uint64_t frame = 0;  // the world's frame when it was made
        bool get = false;    // a GET, else a form POST
        std::string url;
        FormFields form;     // a POST's fields, in order
    };
    // A replay that made more keeps counting them but keeps only the first ones.
    static constexpr size_t kMaxKept = 64;

    NetworkCapture();
    ~NetworkCapture();
    NetworkCapture(const NetworkCapture&) = delete;
    NetworkCapture& operator=(const NetworkCapture&) = delete;

    const std::vector<Request>& requests() const { return requests_; }
    // Every request made while it lived, those past kMaxKept included.
    uint64_t count() const { return count_; }

    // Called by the HTTP client for every request: true when a capture is on and has kept it
    // (then nothing may be sent).
    static bool Intercept(bool get, const std::string& url, const FormFields& form);

private:
    std::vector<Request> requests_;
    uint64_t count_ = 0;
    NetworkCapture* previous_ = nullptr;
};

}  // namespace engine
