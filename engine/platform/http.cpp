/*
 * Builds HTTP requests, hands them to the platform's transport and decides when the game may read
 * the outcome. A request's state is shared with the transport: the static builders fill it,
 * await_ready starts it once, and Settled is then polled until the transport finishes or the
 * deadline passes. ExchangeLimits enforces the size cap and the deadline as the transport feeds it
 * pieces of the answer. A live NetworkCapture takes the request before the transport sees it, and
 * such a request never settles.
 */
#include "engine/platform/http.h"

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/platform/http_exchange.h"
#include "engine/platform/network_capture.h"
#include "engine/platform/resources.h"

namespace engine {

namespace {

// A positive number from a setting, else the fallback.
double PositiveSetting(const char* key, double fallback, double most) {
    const std::string text = Setting(key, "");
    if (text.empty()) return fallback;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be a number, so "5s" gives the fallback. Writing !(value > 0) instead of
    // value <= 0 also turns away NaN.
    if (end == text.c_str() || *end != '\0' || !(value > 0) || value > most) return fallback;
    return value;
}

// The setting is in seconds and may have a fraction: "2.5" gives 2500. Anything above 600 seconds
// gives the fallback.
long SecondsSettingMs(const char* key, long fallbackMs) {
    return static_cast<long>(PositiveSetting(key, fallbackMs / 1000.0, 600) * 1000);
}

// A unit is used only when it divides evenly: 33554432 reads "32 MiB", 1536 stays "1536 bytes".
std::string SizeText(int64_t bytes) {
    if (bytes >= (1 << 20) && bytes % (1 << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1 << 10) && bytes % (1 << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

ExchangeLimits::ExchangeLimits(const HttpOptions& options, Clock::time_point start)
    : options_(options), deadline_(start + std::chrono::milliseconds(options.totalTimeoutMs)) {}

bool ExchangeLimits::Receive(std::string_view piece, HttpResponse& response, Clock::time_point now) {
    if (stopped_ || PastDeadline(response, now)) return false;
    // Checked before appending, so the body never grows past the cap; an answer of exactly
    // maxAnswerBytes still passes.
    if (static_cast<int64_t>(response.body.size() + piece.size()) > options_.maxAnswerBytes) {
        Stop(response, TooLargeText(options_.maxAnswerBytes));
        return false;
    }
    response.body.append(piece);
    return true;
}

bool ExchangeLimits::PastDeadline(HttpResponse& response, Clock::time_point now) {
    // Once either limit has stopped the exchange this stays true, and the first failure's text is
    // not replaced.
    if (stopped_) return true;
    if (now < deadline_) return false;
    Stop(response, TimedOutText(options_.totalTimeoutMs));
    return true;
}

void ExchangeLimits::Stop(HttpResponse& response, std::string text) {
    stopped_ = true;
    response.networkError = true;
    response.error = std::move(text);
    response.body.clear();
    // clear() alone may keep the capacity; this asks for the memory of a large partial answer
    // back.
    response.body.shrink_to_fit();
}

std::string ExchangeLimits::TooLargeText(int64_t maxBytes) { return "the answer is larger than the " + SizeText(maxBytes) + " allowed"; }

std::string ExchangeLimits::TimedOutText(long totalTimeoutMs) { return "timed out after " + std::to_string(totalTimeoutMs) + " milliseconds"; }

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and b >> 4 would index
        // outside kHex.
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '*' ||
                           b == '-' || b == '.' || b == '_';
        if (plain) out += c;
        else if (b == ' ') out += '+';
        else {
            // The high four bits come first: byte 0xC3 becomes "%C3".
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

std::string EncodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Even a pair with an empty name and value adds "=", so an empty `out` can only mean the
        // first pair.
        if (!out.empty()) out += '&';
        out += PercentEncode(name) + "=" + PercentEncode(value);
    }
    return out;
}

HttpOptions HttpOptionsFromSettings() {
    HttpOptions options;
    options.connectTimeoutMs = SecondsSettingMs("http_connect_timeout_seconds", options.connectTimeoutMs);
    options.totalTimeoutMs = SecondsSettingMs("http_timeout_seconds", options.totalTimeoutMs);
    options.maxAnswerBytes = static_cast<int64_t>(PositiveSetting("http_max_answer_bytes", static_cast<double>(options.maxAnswerBytes), 1e12));
    options.extraCaFile = Setting("http_ca_file", "");
    return options;
}

WebRequest WebRequest::PostForm(const std::string& url, const FormFields& fields) {
    auto state = std::make_shared<State>(HttpOptionsFromSettings());
    state->url = url;
    state->body = EncodeForm(fields);
    // The fields are kept unencoded beside the body because Intercept records them one by one.
    state->form = fields;
    state->response.url = url;
    return WebRequest(std::move(state));
}

WebRequest WebRequest::PostBody(const std::string& url, std::string body, const std::string& contentType, bool gzip) {
    auto state = std::make_shared<State>(HttpOptionsFromSettings());
    state->url = url;
    state->body = std::move(body);
    state->contentType = contentType;
    state->gzip = gzip;
    state->response.url = url;
    return WebRequest(std::move(state));
}

void WebRequest::SetTimeout(std::chrono::milliseconds whole) {
    // Ignored after sending, when the deadline has already been worked out from the options.
    // state_ is null once the request has been moved from.
    if (state_ && !state_->sent) state_->options.totalTimeoutMs = static_cast<long>(whole.count());
}

void WebRequest::AcceptCompressed() {
    if (state_ && !state_->sent) state_->options.acceptCompressed = true;
}

void WebRequest::Start() {
    // await_ready does the sending; its answer is dropped because no routine is waiting here.
    if (state_) SendAwaiter{state_}.await_ready();
}

WebRequest WebRequest::Get(const std::string& url) {
    auto state = std::make_shared<State>(HttpOptionsFromSettings());
    state->url = url;
    state->get = true;
    state->response.url = url;
    return WebRequest(std::move(state));
}

namespace {
NetworkCapture* g_capture = nullptr;
}  // namespace

// Captures nest like a stack through previous_, so they must end in the reverse order of their
// creation.
NetworkCapture::NetworkCapture() : previous_(g_capture) { g_capture = this; }
NetworkCapture::~NetworkCapture() { g_capture = previous_; }

bool NetworkCapture::Intercept(bool get, const std::string& url, const FormFields& form) {
    if (!g_capture) return false;
    ++g_capture->count_;
    // Past kMaxKept the request is still counted and still held back, only not recorded.
    if (g_capture->requests_.size() < kMaxKept)
        g_capture->requests_.push_back({World::Current() ? World::Current()->time().frameCount : 0, get, url, form});
    return true;
}

WebRequest::~WebRequest() {
    // A routine that ends (or is destroyed with its component) before the answer no longer waits.
    if (state_ && state_->sent) state_->abandoned = true;
}

WebRequest::SendAwaiter WebRequest::Send() { return SendAwaiter{state_}; }

namespace {
// The game side's view: done when the transport is, or when the deadline has passed first; a
// captured request never is.
bool Settled(WebRequest::State& s) {
    if (s.captured) return false;
    // The acquire load makes what the transport wrote to the response before setting `done`
    // visible here.
    if (s.gaveUp || s.done.load(std::memory_order_acquire)) return true;
    if (ExchangeLimits::Clock::now() < s.deadline) return false;
    // From here on the outcome is fixed, even if the transport finishes late. The failure goes
    // into its own response because the transport may still be writing the other one.
    s.gaveUp = true;
    s.abandoned = true;
    s.givenUpResponse.url = s.url;
    s.givenUpResponse.networkError = true;
    s.givenUpResponse.error = ExchangeLimits::TimedOutText(s.options.totalTimeoutMs);
    return true;
}
}  // namespace

bool WebRequest::isDone() const { return state_ && Settled(*state_); }

const HttpResponse& WebRequest::response() const { return state_->gaveUp ? state_->givenUpResponse : state_->response; }

bool WebRequest::SendAwaiter::await_ready() {
    // A captured request is marked sent too, so awaiting it again neither counts it twice nor
    // starts a transfer.
    if (!state->sent && NetworkCapture::Intercept(state->get, state->url, state->form)) state->sent = state->captured = true;
    if (!state->sent) {
        state->sent = true;
        // Built anew because the limits made with the state began their clock at creation and lack
        // later option changes such as SetTimeout.
        state->limits = ExchangeLimits(state->options);  // the clock starts with the send
        state->deadline = state->limits.deadline();
        if (state->get) http_transport::StartGet(state);
        else http_transport::StartPost(state);
    }
    return Settled(*state);
}

void WebRequest::SendAwaiter::await_suspend(Routine::Handle h) {
    // The wait condition holds its own reference, so the state stays alive for as long as the
    // routine's wait polls it.
    std::shared_ptr<State> watched = state;
    h.promise().wait = {RoutineWait::Kind::Until, 0, [watched] { return Settled(*watched); }};
}

}  // namespace engine
