#include "server/leaderboard_server.h"

#include <httplib.h>

#include <thread>

#include "server/form_body.h"
#include "server/responses.h"

namespace leaderboard {

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

std::string EscapeRegex(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// Paths come from the network already decoded: keep the access log one line per request.
std::string Printable(const std::string& text) {
    std::string out = text.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

void AnswerMessage(httplib::Response& res, int status, bool error, const std::string& message) {
    res.status = status;
    res.set_content(MessageJson(error, message), kJson);
}

}  // namespace

int WorkerThreads(const ServerOptions& options) {
    // A worker serves one connection at a time and mostly waits on the network: several per
    // processor keep kept-alive connections from queueing behind each other.
    return options.threads > 0 ? options.threads
                               : static_cast<int>(std::max(64u, 16 * std::thread::hardware_concurrency()));
}

int DatabaseConnections(const ServerOptions& options) { return std::min(WorkerThreads(options), 16); }

LeaderboardServer::LeaderboardServer(const ServerOptions& options, ScoreStore& store, LogSink accessLog,
                                     LogSink errorLog)
    : options_(options), store_(store), limiter_(options.postsPerMinute),
      board_(std::chrono::milliseconds(options.boardCacheMs)), accessLog_(std::move(accessLog)),
      errorLog_(std::move(errorLog)) {}

LeaderboardServer::~LeaderboardServer() = default;

bool LeaderboardServer::Bind(std::string& error) {
    if (!options_.tlsCert.empty()) {
        auto tls = std::make_unique<httplib::SSLServer>(options_.tlsCert.c_str(), options_.tlsKey.c_str());
        if (!tls->is_valid()) {
            error = "cannot load the TLS certificate " + options_.tlsCert + " or key " + options_.tlsKey;
            return false;
        }
        http_ = std::move(tls);
    } else {
        http_ = std::make_unique<httplib::Server>();
    }
    const int threads = WorkerThreads(options_);
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // The library's default also sets SO_REUSEPORT, which would let a second server share a
    // port already in use without a word; only reuse addresses in TIME_WAIT.
    http_->set_socket_options([](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Headers and body leave in separate writes; without this each answer waits for a delayed ACK.
    http_->set_tcp_nodelay(true);
    http_->set_payload_max_length(options_.maxBodyBytes);
    http_->set_keep_alive_max_count(1000);
    http_->set_read_timeout(10);
    http_->set_write_timeout(10);
    Route();
    port_ = options_.port == 0 ? http_->bind_to_any_port(options_.host)
                               : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    if (port_ <= 0) {
        error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port) +
                " (address in use or not available)";
        return false;
    }
    return true;
}

std::string LeaderboardServer::url() const {
    const std::string host = options_.host.find(':') != std::string::npos ? "[" + options_.host + "]" : options_.host;
    return std::string(options_.tlsCert.empty() ? "http" : "https") + "://" + host + ":" + std::to_string(port_) +
           options_.basePath;
}

void LeaderboardServer::Run() { http_->listen_after_bind(); }

void LeaderboardServer::Stop() {
    if (http_) http_->stop();
}

void LeaderboardServer::Route() {
    const std::string base = EscapeRegex(options_.basePath);

    http_->Post(base + "add", [this](const httplib::Request& req, httplib::Response& res) {
        if (!limiter_.Allow(req.remote_addr)) {
            AnswerMessage(res, 429, true, "Too many scores sent from your address; please wait a minute.");
            return;
        }
        if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0) {
            AnswerMessage(res, 200, true, "The score must be sent as a web form.");
            return;
        }
        const auto fields = ParseFormBody(req.body);
        if (!fields) {
            AnswerMessage(res, 200, true, "The submission could not be read.");
            return;
        }
        const SubmissionForm form{FirstValue(*fields, "match_id"), FirstValue(*fields, "username"),
                                  FirstValue(*fields, "score")};
        const CheckedSubmission checked = CheckSubmission(form, options_.maxScore);
        if (!checked.entry) {
            AnswerMessage(res, 200, true, checked.refusal);
            return;
        }
        try {
            const SaveResult saved = store_.Save(options_.season, *checked.entry);
            if (saved.duplicate) {
                AnswerMessage(res, 200, true, "This match was already sent; its first score stays.");
                return;
            }
            board_.Invalidate();
            AnswerMessage(res, 200, false,
                          "Score saved: place " + std::to_string(saved.place) + " of " + std::to_string(saved.total));
        } catch (const StoreError& e) {
            errorLog_(std::string("add failed: ") + e.what());
            AnswerMessage(res, 503, true, "The leaderboard is not available right now; please try again later.");
        }
    });

    http_->Get(base + "get", [this](const httplib::Request&, httplib::Response& res) {
        try {
            const auto body = board_.Get(BoardCache::Kind::Json, [this] {
                return BoardJson(options_.season, store_.Top(options_.season, options_.boardSize));
            });
            res.set_content(*body, kJson);
        } catch (const StoreError& e) {
            errorLog_(std::string("get failed: ") + e.what());
            AnswerMessage(res, 503, true, "The leaderboard is not available right now; please try again later.");
        }
    });

    http_->Get(base + "board", [this](const httplib::Request&, httplib::Response& res) {
        try {
            const auto page = board_.Get(BoardCache::Kind::Html, [this] {
                return BoardPage(options_.season, store_.Top(options_.season, options_.boardSize));
            });
            res.set_content(*page, "text/html; charset=utf-8");
            // The page needs no script at all; forbid any that might slip in.
            res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'");
            res.set_header("X-Content-Type-Options", "nosniff");
        } catch (const StoreError& e) {
            errorLog_(std::string("board failed: ") + e.what());
            res.status = 503;
            res.set_content("The leaderboard is not available right now.\n", "text/plain; charset=utf-8");
        }
    });

    const auto health = [this](const httplib::Request&, httplib::Response& res) {
        const bool up = store_.Healthy();
        res.status = up ? 200 : 503;
        res.set_content(up ? "{\"status\":\"ok\"}" : "{\"status\":\"database unavailable\"}", kJson);
    };
    http_->Get(base + "health", health);
    http_->Get("/healthz", health);

    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        if (res.status == 413) AnswerMessage(res, 413, true, "The submission is too large.");
        else if (res.status == 404) res.set_content("Not found.\n", "text/plain; charset=utf-8");
    });

    // Anything unexpected is logged here; the client gets a plain 500 without internals.
    http_->set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr e) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {
        }
        errorLog_(req.method + " " + Printable(req.path) + " failed: " + what);
        res.status = 500;
        res.set_content("Internal error.\n", "text/plain; charset=utf-8");
    });

    http_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        if (!accessLog_) return;
        accessLog_(req.remote_addr + " \"" + Printable(req.method) + " " + Printable(req.path) + "\" " +
                   std::to_string(res.status) + " " + std::to_string(res.body.size()));
    });
}

}  // namespace leaderboard
