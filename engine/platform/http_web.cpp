// The browser side of the HTTP client: the page's fetch, in the background, its answer handed
// back to the request's state from the browser's event loop between two frames. Every request
// goes to the server that served the page (same origin, so no cross-origin rules apply), under
// the path and query of the address asked for. The total time-out aborts the exchange; a browser
// cannot tell the connection phase apart, so the connect time-out has no separate effect here.
// Failures read as the desktop's do.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "engine/platform/http.h"

// clang-format off
EM_JS(char*, arcwyn_page_origin, (), {
    const size = lengthBytesUTF8(location.origin) + 1;
    const text = _malloc(size);
    stringToUTF8(location.origin, text, size);
    return text;
});
// clang-format on

namespace engine {

struct WebRequest::State {
    std::string method;
    std::string url;
    std::string body;
    HttpOptions options;
    bool sent = false;
    bool done = false;
    HttpResponse response;
};

namespace {

// Requests in flight, by the number the page's side knows them by.
std::unordered_map<int, std::shared_ptr<WebRequest::State>>& InFlight() {
    static std::unordered_map<int, std::shared_ptr<WebRequest::State>> requests;
    return requests;
}

enum class Failure { None = 0, Network = 1, Timeout = 2 };

bool SpokenScheme(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// "http://host:8787/wp-json/x/get" -> "<the page's origin>/wp-json/x/get".
std::string OnThePageServer(const std::string& url) {
    if (!SpokenScheme(url)) return url;
    const size_t host = url.find("//") + 2;
    const size_t path = url.find('/', host);
    char* origin = arcwyn_page_origin();
    std::string out = origin;
    std::free(origin);
    return out + (path == std::string::npos ? "/" : url.substr(path));
}

std::shared_ptr<WebRequest::State> NewState(const char* method, const std::string& url) {
    auto state = std::make_shared<WebRequest::State>();
    state->method = method;
    state->url = OnThePageServer(url);
    state->options = HttpOptionsFromSettings();
    state->response.url = state->url;
    return state;
}

}  // namespace

}  // namespace engine

// clang-format off
EM_JS(void, arcwyn_http_start, (int id, const char* method, const char* url, const char* body, int bodyLength,
                                int timeoutMs), {
    const started = Date.now();
    const controller = new AbortController();
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
    const init = { method: UTF8ToString(method), signal: controller.signal, credentials: "same-origin",
                   cache: "no-store" };
    if (init.method === "POST") {
        init.body = HEAPU8.slice(body, body + bodyLength);
        init.headers = { "Content-Type": "application/x-www-form-urlencoded" };
    }
    let received = 0;
    const finish = (status, bytes, failure) => {
        clearTimeout(timer);
        const length = bytes ? bytes.length : 0;
        const ptr = _malloc(length + 1);
        if (length) HEAPU8.set(bytes, ptr);
        Module["_arcwyn_http_done"](id, status, ptr, length, failure, Date.now() - started, received);
        _free(ptr);
    };
    fetch(UTF8ToString(url), init)
        .then((response) => response.arrayBuffer().then((buffer) => {
            received = buffer.byteLength;
            finish(response.status, new Uint8Array(buffer), 0);
        }))
        .catch(() => finish(0, null, timedOut ? 2 : 1));
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void arcwyn_http_done(int id, int status, const char* body, int length, int failure,
                                                       int elapsedMs, int received) {
    using namespace engine;
    auto& requests = InFlight();
    const auto it = requests.find(id);
    if (it == requests.end()) return;
    const std::shared_ptr<WebRequest::State> state = it->second;
    requests.erase(it);
    HttpResponse& r = state->response;
    r.status = status;
    switch (static_cast<Failure>(failure)) {
        case Failure::None:
            r.body.assign(body, static_cast<size_t>(length));
            break;
        case Failure::Timeout:
            r.networkError = true;
            r.error = "Operation timed out after " + std::to_string(elapsedMs) + " milliseconds with " +
                      std::to_string(received) + " bytes received";
            break;
        case Failure::Network:
            r.networkError = true;
            r.error = "Couldn't connect to server";
            break;
    }
    state->done = true;
}

namespace engine {

WebRequest WebRequest::PostForm(const std::string& url, const FormFields& fields) {
    auto state = NewState("POST", url);
    state->body = EncodeForm(fields);
    return WebRequest(std::move(state));
}

WebRequest WebRequest::Get(const std::string& url) { return WebRequest(NewState("GET", url)); }

WebRequest::~WebRequest() = default;

WebRequest::SendAwaiter WebRequest::Send() { return SendAwaiter{state_}; }

bool WebRequest::isDone() const { return state_ && state_->done; }

const HttpResponse& WebRequest::response() const { return state_->response; }

bool WebRequest::SendAwaiter::await_ready() {
    if (!state->sent) {
        state->sent = true;
        if (!SpokenScheme(state->url)) {
            state->response.networkError = true;
            state->response.error = "Unsupported protocol";
            state->done = true;
        } else {
            static int nextId = 0;
            const int id = ++nextId;
            InFlight()[id] = state;
            arcwyn_http_start(id, state->method.c_str(), state->url.c_str(), state->body.data(),
                              static_cast<int>(state->body.size()), static_cast<int>(state->options.totalTimeoutMs));
        }
    }
    return state->done;
}

void WebRequest::SendAwaiter::await_suspend(Routine::Handle h) {
    std::shared_ptr<State> watched = state;
    h.promise().wait = {RoutineWait::Kind::Until, 0, [watched] { return watched->done; }};
}

}  // namespace engine
