// The desktop transport of the HTTP client: libcurl, with one network thread carrying every
// asynchronous request (the form POST and the GET) on a curl multi handle, so that the frame
// never waits for the network; PerformGet is the plain GET that blocks its caller (HttpGet).
#include <curl/curl.h>
#include <zlib.h>

#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/http_exchange.h"

namespace engine::http_transport {

namespace {

// One curl transfer and what its callbacks need.
struct Transfer {
    ExchangeLimits* limits = nullptr;
    HttpResponse* response = nullptr;
    const std::atomic<bool>* abandoned = nullptr;  // the asynchronous request's game side gave up
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    if (t.abandoned && t.abandoned->load()) return 0;
    return t.limits->Receive({data, size * count}, *t.response) ? size * count : 0;  // 0 stops curl
}

// Called often while data flows and about once a second while it does not.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& t = *static_cast<Transfer*>(user);
    if (t.abandoned && t.abandoned->load()) return 1;
    return t.limits->PastDeadline(*t.response) ? 1 : 0;  // non-zero stops curl
}

// `text` in the gzip format (RFC 1952); on the off chance zlib fails, the text as it is goes
// instead, which the server takes as well, and the request says nothing of gzip then.
std::string Gzipped(const std::string& text, bool& compressed) {
    compressed = false;
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return text;
    std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (result != Z_STREAM_END) return text;
    compressed = true;
    return out;
}

void EnsureCurl() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
}

// Options every request shares; false when no handle could be made.
bool Configure(Transfer& t, const std::string& url, const HttpOptions& options) {
    t.easy = curl_easy_init();
    if (!t.easy) return false;
    CURL* easy = t.easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.extraCaFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.extraCaFile.c_str());
    if (options.acceptCompressed) curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");
    // Requests are rare (one per match or screen): an idle kept-alive connection only holds a
    // server thread, so each one is closed after its answer.
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
    t.errorText[0] = '\0';
    return true;
}

void Finish(Transfer& t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse& response = *t.response;
    response.status = status;
    if (t.limits->stopped()) return;  // the limit's own failure text is already there
    // curl keeps the same time-out on its own clock, which may fire a few milliseconds before
    // ours: then it is ours, with our text.
    constexpr auto kClockSlack = std::chrono::milliseconds(50);
    if (code == CURLE_OPERATION_TIMEDOUT && t.limits->PastDeadline(response, ExchangeLimits::Clock::now() + kClockSlack)) return;
    if (code != CURLE_OK) {
        response.networkError = true;
        response.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
        response.body.clear();
    }
}

void Release(Transfer& t) {
    curl_easy_cleanup(t.easy);
    curl_slist_free_all(t.headers);
    t.easy = nullptr;
    t.headers = nullptr;
}

// The network thread: one curl multi handle carrying every asynchronous request.
class NetworkThread {
    using State = WebRequest::State;

public:
    static NetworkThread& Get() {
        static NetworkThread instance;
        return instance;
    }

    void Submit(std::shared_ptr<State> state) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(state));
        }
        curl_multi_wakeup(multi_);
    }

    ~NetworkThread() {
        stopping_ = true;
        curl_multi_wakeup(multi_);
        thread_.join();
        for (auto& a : active_) {
            curl_multi_remove_handle(multi_, a->transfer.easy);
            Release(a->transfer);
        }
        curl_multi_cleanup(multi_);
    }

private:
    struct Active {
        std::shared_ptr<State> state;
        Transfer transfer;
    };

    NetworkThread() {
        EnsureCurl();
        multi_ = curl_multi_init();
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
        std::deque<std::shared_ptr<State>> starting;
        {
            std::lock_guard lock(mutex_);
            starting.swap(incoming_);
        }
        for (auto& state : starting) {
            auto a = std::make_unique<Active>();
            a->state = std::move(state);
            State& s = *a->state;
            Transfer& t = a->transfer;
            t.limits = &s.limits;
            t.response = &s.response;
            t.abandoned = &s.abandoned;
            if (!Configure(t, s.url, s.options)) {
                s.response.networkError = true;
                s.response.error = "cannot start a web request";
                s.done.store(true, std::memory_order_release);
                continue;
            }
            if (s.get) {
                curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
            } else {
                t.headers = curl_slist_append(nullptr, ("Content-Type: " + s.contentType).c_str());
                bool compressed = false;
                if (s.gzip) s.body = Gzipped(s.body, compressed);  // here, off the game's thread
                if (compressed) t.headers = curl_slist_append(t.headers, "Content-Encoding: gzip");
                curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
                curl_easy_setopt(t.easy, CURLOPT_POSTFIELDS, s.body.c_str());
                curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.body.size()));
            }
            curl_multi_add_handle(multi_, t.easy);
            active_.push_back(std::move(a));
        }
    }

    void Complete(CURL* easy, CURLcode code) {
        for (auto it = active_.begin(); it != active_.end(); ++it) {
            if ((*it)->transfer.easy != easy) continue;
            std::unique_ptr<Active> a = std::move(*it);
            active_.erase(it);
            Finish(a->transfer, code);
            curl_multi_remove_handle(multi_, easy);
            Release(a->transfer);
            a->state->done.store(true, std::memory_order_release);
            return;
        }
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::deque<std::shared_ptr<State>> incoming_;
    std::vector<std::unique_ptr<Active>> active_;
};

}  // namespace

void StartPost(std::shared_ptr<WebRequest::State> state) { NetworkThread::Get().Submit(std::move(state)); }

void StartGet(std::shared_ptr<WebRequest::State> state) { NetworkThread::Get().Submit(std::move(state)); }

void PerformGet(const std::string& url, const HttpOptions& options, ExchangeLimits& limits, HttpResponse& response) {
    EnsureCurl();
    Transfer t;
    t.limits = &limits;
    t.response = &response;
    if (!Configure(t, url, options)) {
        response.networkError = true;
        response.error = "cannot start a web request";
        return;
    }
    curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
    Finish(t, curl_easy_perform(t.easy));
    Release(t);
}

}  // namespace engine::http_transport
