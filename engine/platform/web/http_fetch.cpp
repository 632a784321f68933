// The browser transport of the HTTP client: the page's fetch, in the background. Its answer comes
// back from the browser's event loop between two frames and goes through the exchange's limits
// like the desktop's. Every request goes to the server that served the page (same origin, so no
// cross-origin rules apply), under the path and query of the address asked for. The fetch is
// aborted at the exchange's deadline (a browser cannot tell the connection phase apart, so the
// connect time-out has no effect of its own here); the game side gives up at that deadline too.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "engine/platform/http_exchange.h"

// clang-format off
EM_JS(char*, arcwyn_page_origin, (), {
    const size = lengthBytesUTF8(location.origin) + 1;
    const text = _malloc(size);
    stringToUTF8(location.origin, text, size);
    return text;
});

// Starts request `id`; its end calls arcwyn_http_done with the status and the body (or a failure).
// A POST's body goes with its content type, gzip-compressed first when asked and the browser can
// (CompressionStream); the browser takes compressed answers by itself.
EM_JS(void, arcwyn_http_start, (int id, const char* method, const char* url, const char* body, int bodyLength,
                                int timeoutMs, const char* contentType, int gzip), {
    const controller = new AbortController();
    const timer = setTimeout(() => controller.abort(), timeoutMs);
    const init = { method: UTF8ToString(method), signal: controller.signal, credentials: "same-origin",
                   cache: "no-store" };
    const finish = (status, bytes, failed) => {
        clearTimeout(timer);
        const length = bytes ? bytes.length : 0;
        const copy = _malloc(length + 1);
        if (length) HEAPU8.set(bytes, copy);
        Module["_arcwyn_http_done"](id, status, copy, length, failed);
        _free(copy);
    };
    const send = () => fetch(UTF8ToString(url), init)
        .then((response) => response.arrayBuffer().then((buffer) => finish(response.status, new Uint8Array(buffer), 0)))
        .catch(() => finish(0, null, 1));
    if (init.method !== "POST") return send();
    const bytes = HEAPU8.slice(body, body + bodyLength);
    init.headers = { "Content-Type": UTF8ToString(contentType) };
    init.body = bytes;
    if (!gzip || typeof CompressionStream === "undefined") return send();
    new Response(new Blob([bytes]).stream().pipeThrough(new CompressionStream("gzip"))).arrayBuffer()
        .then((packed) => {
            init.body = new Uint8Array(packed);
            init.headers["Content-Encoding"] = "gzip";
        })
        .catch(() => {})
        .then(send);
});
// clang-format on

namespace engine::http_transport {

namespace {

// Requests in flight, by the number the page's side knows them by.
std::unordered_map<int, std::shared_ptr<WebRequest::State>>& InFlight() {
    static std::unordered_map<int, std::shared_ptr<WebRequest::State>> requests;
    return requests;
}

// "http://host:8787/wp-json/x/get" -> "<the page's origin>/wp-json/x/get".
std::string OnThePageServer(const std::string& url) {
    const size_t host = url.find("//") + 2;
    const size_t path = url.find('/', host);
    char* origin = arcwyn_page_origin();
    std::string out = origin;
    std::free(origin);
    return out + (path == std::string::npos ? "/" : url.substr(path));
}

void Start(std::shared_ptr<WebRequest::State> state) {
    HttpResponse& r = state->response;
    if (state->url.rfind("http://", 0) != 0 && state->url.rfind("https://", 0) != 0) {
        r.networkError = true;
        r.error = "Unsupported protocol";
        state->done = true;
        return;
    }
    state->url = OnThePageServer(state->url);
    r.url = state->url;
    static int lastId = 0;
    const int id = ++lastId;
    InFlight()[id] = state;
    arcwyn_http_start(id, state->get ? "GET" : "POST", r.url.c_str(), state->body.data(),
                      static_cast<int>(state->body.size()), static_cast<int>(state->options.totalTimeoutMs),
                      state->contentType.c_str(), state->gzip ? 1 : 0);
}

}  // namespace

void StartPost(std::shared_ptr<WebRequest::State> state) { Start(std::move(state)); }
void StartGet(std::shared_ptr<WebRequest::State> state) { Start(std::move(state)); }

}  // namespace engine::http_transport

extern "C" EMSCRIPTEN_KEEPALIVE void arcwyn_http_done(int id, int status, const char* body, int length, int failed) {
    using namespace engine;
    auto& requests = http_transport::InFlight();
    const auto it = requests.find(id);
    if (it == requests.end()) return;
    const std::shared_ptr<WebRequest::State> state = it->second;
    requests.erase(it);
    HttpResponse& r = state->response;
    if (state->abandoned) {
        // The game side has given up (its deadline); nobody reads this answer.
    } else if (failed) {
        if (!state->limits.PastDeadline(r)) {
            r.networkError = true;
            r.error = "Couldn't connect to server";
        }
    } else {
        r.status = status;
        state->limits.Receive({body, static_cast<size_t>(length)}, r);
    }
    state->done = true;
}
