// The desktop side of the HTTP client: libcurl, with a network thread for the asynchronous form
// POST.
#include "engine/platform/http.h"

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

// Shared by the request, its awaiter and, for a POST, the network thread. The main thread fills
// url, body and options before Submit, whose mutex hands them over; response must then be left
// alone until done turns true.
struct WebRequest::State {
    std::string url;
    std::string body;
    HttpOptions options;
    bool get = false;   // a download, performed as a blocking GET when sent
    bool sent = false;  // main thread only
    std::atomic<bool> done{false};
    HttpResponse response;  // written by the network thread before `done`

    // Network thread only.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

// Called once per received chunk, so a body may arrive in several appends. Returning less than the
// chunk's size would make libcurl abort the transfer with a write error.
size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The local static runs the global initialisation once, even if two threads arrive together; both
// request paths need it before they create a handle.
void EnsureCurl() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
}

// Options every request shares.
void Configure(CURL* easy, const std::string& url, const HttpOptions& options, std::string* body, char* errorText) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.extraCaFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.extraCaFile.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "arcwyn");
    // Requests are rare (one per match or screen): an idle kept-alive connection only holds a
    // server thread, so each one is closed after its answer.
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    errorText[0] = '\0';
}

// networkError means the exchange failed, not that the server refused: a 404 ends with CURLE_OK,
// giving status 404 and networkError false. A transfer cut off midway can leave a status and part
// of a body beside the error.
void Finish(CURL* easy, CURLcode code, const char* errorText, HttpResponse& response) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    if (code != CURLE_OK) {
        response.networkError = true;
        response.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
}

// The network thread: one curl multi handle carrying every asynchronous request.
class NetworkThread {
    using State = WebRequest::State;

public:
    static NetworkThread& Get() {
        static NetworkThread instance;
        return instance;
    }

    void Submit(std::shared_ptr<WebRequest::State> state) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(state));
        }
        // Without this a new request could wait for the current poll to end, up to 1000 ms. A
        // wakeup sent while the thread is not polling ends its next poll at once.
        curl_multi_wakeup(multi_);
    }

    ~NetworkThread() {
        // Set before the wakeup, so the thread finds it true when poll returns. active_ belongs to
        // that thread until the join, so the releases must come after it.
        stopping_ = true;
        curl_multi_wakeup(multi_);
        thread_.join();
        for (auto& state : active_) Release(*state);
        curl_multi_cleanup(multi_);
    }

private:
    NetworkThread() {
        EnsureCurl();
        multi_ = curl_multi_init();
        // Started in the body, not the initialiser list: stopping_, mutex_ and the queues are
        // declared after thread_ and would not be constructed yet.
        thread_ = std::thread([this] { Run(); });
    }

    void Run() {
        while (!stopping_) {
            Start();
            int running = 0;
            curl_multi_perform(multi_, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                Complete(message->easy_handle, message->data.result);
            }
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    void Start() {
        std::deque<std::shared_ptr<WebRequest::State>> starting;
        {
            std::lock_guard lock(mutex_);
            starting.swap(incoming_);
        }
        for (auto& state : starting) {
            State& s = *state;
            s.easy = curl_easy_init();
            Configure(s.easy, s.url, s.options, &s.response.body, s.errorText);
            s.headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
            curl_easy_setopt(s.easy, CURLOPT_HTTPHEADER, s.headers);
            // libcurl keeps this pointer without copying the form, and writes through others into
            // response.body and errorText. The State must stay alive at its address until Release,
            // which its entry in active_ ensures.
            curl_easy_setopt(s.easy, CURLOPT_POSTFIELDS, s.body.c_str());
            curl_easy_setopt(s.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.body.size()));
            curl_easy_setopt(s.easy, CURLOPT_PRIVATE, &s);
            curl_multi_add_handle(multi_, s.easy);
            active_.push_back(std::move(state));
        }
    }

    void Complete(CURL* easy, CURLcode code) {
        for (auto it = active_.begin(); it != active_.end(); ++it) {
            State& s = **it;
            if (s.easy != easy) continue;
            Finish(easy, code, s.errorText, s.response);
            // The vector may hold the last reference if the game has dropped the request; this one
            // keeps s valid past the erase.
            auto keep = std::move(*it);
            active_.erase(it);
            Release(s);
            // Comes last because the main thread may read response once it sees true; the release
            // order makes the earlier writes visible to it.
            s.done.store(true, std::memory_order_release);
            return;
        }
    }

    void Release(State& s) {
        // The handle must leave the multi handle before its cleanup, and the header list must
        // outlive the handle that uses it.
        curl_multi_remove_handle(multi_, s.easy);
        curl_easy_cleanup(s.easy);
        curl_slist_free_all(s.headers);
        s.easy = nullptr;
        s.headers = nullptr;
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::deque<std::shared_ptr<State>> incoming_;
    std::vector<std::shared_ptr<State>> active_;
};

}  // namespace

WebRequest WebRequest::PostForm(const std::string& url, const FormFields& fields) {
    auto state = std::make_shared<State>();
    state->url = url;
    state->body = EncodeForm(fields);
    state->options = HttpOptionsFromSettings();
    state->response.url = url;
    return WebRequest(std::move(state));
}

WebRequest WebRequest::Get(const std::string& url) {
    // options keeps its defaults here: HttpGet reads the settings when the request is sent,
    // whereas PostForm takes them at creation.
    auto state = std::make_shared<State>();
    state->url = url;
    state->get = true;
    state->response.url = url;
    return WebRequest(std::move(state));
}

WebRequest::~WebRequest() = default;

WebRequest::SendAwaiter WebRequest::Send() { return SendAwaiter{state_}; }

bool WebRequest::isDone() const { return state_ && state_->done.load(std::memory_order_acquire); }

const HttpResponse& WebRequest::response() const { return state_->response; }

// Sending happens here, at the first co_await, not in Send. A GET blocks and is done on return, so
// the routine goes on without suspending; an unfinished POST answers false and leads to
// await_suspend. sent keeps a second await from submitting again.
bool WebRequest::SendAwaiter::await_ready() {
    if (!state->sent) {
        state->sent = true;
        if (state->get) {
            state->response = HttpGet(state->url);
            state->done.store(true, std::memory_order_release);
        } else {
            NetworkThread::Get().Submit(state);
        }
    }
    return state->done.load(std::memory_order_acquire);
}

void WebRequest::SendAwaiter::await_suspend(Routine::Handle h) {
    // The condition holds its own reference, so the State survives even if the awaiter and the
    // WebRequest go first.
    std::shared_ptr<State> watched = state;
    h.promise().wait = {RoutineWait::Kind::Until, 0,
                        [watched] { return watched->done.load(std::memory_order_acquire); }};
}

HttpResponse HttpGet(const std::string& url) {
    EnsureCurl();
    HttpResponse response;
    response.url = url;
    CURL* easy = curl_easy_init();
    if (!easy) {
        response.networkError = true;
        response.error = "cannot start a web request";
        return response;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    Configure(easy, url, HttpOptionsFromSettings(), &response.body, errorText);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // errorText is passed as a pointer, so Finish reads what the transfer wrote whichever argument
    // is evaluated first.
    Finish(easy, curl_easy_perform(easy), errorText, response);
    curl_easy_cleanup(easy);
    return response;
}

}  // namespace engine
