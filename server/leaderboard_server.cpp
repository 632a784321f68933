#include "server/leaderboard_server.h"

#include <httplib.h>

#include <unistd.h>

#include <thread>

namespace leaderboard {

namespace {

HttpRequest FromLibrary(const httplib::Request& req) {
    HttpRequest request;
    request.method = req.method;
    request.path = req.path;
    for (const auto& [name, value] : req.headers) request.headers.emplace_back(name, value);
    request.body = req.body;
    request.remoteAddress = req.remote_addr;
    return request;
}

void ToLibrary(const HttpResponse& response, httplib::Response& res) {
    res.status = response.status;
    for (const auto& [name, value] : response.headers) res.set_header(name, value);
    if (!response.file) {
        res.set_content(response.body, response.contentType);
        return;
    }
    // Files are sent in pieces as the socket takes them, never read whole into memory.
    res.set_content_provider(
        response.file->size(), response.contentType,
        [file = response.file](size_t offset, size_t length, httplib::DataSink& sink) {
            char buffer[64 * 1024];
            const ssize_t got = pread(file->fd(), buffer, std::min(length, sizeof buffer), static_cast<off_t>(offset));
            return got > 0 && sink.write(buffer, static_cast<size_t>(got));
        });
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
    : options_(options), handlers_(options, store, std::move(errorLog)), accessLog_(std::move(accessLog)) {}

LeaderboardServer::~LeaderboardServer() = default;

bool LeaderboardServer::Bind(std::string& error) {
    if (!options_.webRoot.empty()) {
        auto web = StaticFiles::Open(options_.webRoot, error);
        if (!web) return false;
        handlers_.ServeWebBuild(std::move(*web));
    }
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

// Every request goes to the handlers, which do their own routing.
void LeaderboardServer::Route() {
    const auto dispatch = [this](const httplib::Request& req, httplib::Response& res) {
        ToLibrary(handlers_.Dispatch(FromLibrary(req)), res);
    };
    http_->Get(".*", dispatch);
    http_->Post(".*", dispatch);
    http_->Put(".*", dispatch);
    http_->Patch(".*", dispatch);
    http_->Delete(".*", dispatch);
    http_->Options(".*", dispatch);

    // Answers the library makes itself (too large, unreadable) get the handlers' bodies.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        if (res.status == 413) ToLibrary(LeaderboardHandlers::TooLarge(), res);
        else if (res.status == 404) ToLibrary(LeaderboardHandlers::NotFound(), res);
    });

    http_->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        if (!accessLog_) return;
        HttpResponse logged;
        logged.status = res.status;
        logged.body = res.body;
        HttpRequest request;
        request.method = req.method;
        request.path = req.path;
        request.remoteAddress = req.remote_addr;
        accessLog_(AccessLogLine(request, logged));
    });
}

}  // namespace leaderboard
