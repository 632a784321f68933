#include "server/leaderboard_server.h"

#include <algorithm>
#include <thread>

namespace leaderboard {

namespace {

// How often the health probe asks the database, and how recent its last answer must be for the
// database to count as answering: health turns 503 within a second of the database stalling.
constexpr std::chrono::milliseconds kHealthInterval{250};
constexpr std::chrono::milliseconds kHealthFresh{1000};

HttpLimits LimitsFor(const ServerOptions& o) {
    HttpLimits limits;
    limits.maxHeaderBytes = o.maxHeaderBytes;
    limits.maxHeaders = o.maxHeaders;
    limits.maxRequestLine = o.maxRequestLine;
    limits.maxBodyBytes = o.maxBodyBytes;
    limits.headerTimeout = std::chrono::milliseconds(o.headerTimeoutMs);
    limits.requestTimeout = std::chrono::milliseconds(o.requestTimeoutMs);
    limits.idleTimeout = std::chrono::milliseconds(o.idleTimeoutMs);
    limits.sendTimeout = std::chrono::milliseconds(o.sendTimeoutMs);
    limits.tlsHandshakeTimeout = std::chrono::milliseconds(o.tlsHandshakeTimeoutMs);
    limits.minSendRate = o.minSendRate;
    limits.ipv6PrefixBits = o.ipv6PrefixBits;
    limits.shutdownGrace = std::chrono::milliseconds(o.shutdownGraceMs);
    limits.maxConnections = o.maxConnections;
    limits.maxConnectionsPerAddress = o.maxConnectionsPerAddress;
    limits.trustedProxies = o.trustedProxies;
    // A run's recording is the one large body; a few of them may arrive at once.
    limits.largeBodyCap = [runPath = o.basePath + "run", cap = o.maxRunBytes](const std::string& method, const std::string& path) {
        return method == "POST" && path == runPath ? cap : size_t{0};
    };
    limits.largeBodyMax = o.maxRunBytes;
    limits.largeBodyBudget = std::max(size_t{256} << 20, 8 * o.maxRunBytes);
    return limits;
}

// The network threads only parse and write; one per processor is plenty.
int NetworkThreads() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 16u)); }

}  // namespace

int DatabaseConnections(const ServerOptions& options) { return std::min(options.threads, 16); }

StoreSettings StoreSettingsFor(const ServerOptions& options) {
    StoreSettings settings;
    settings.connections = DatabaseConnections(options);
    settings.timeout = std::chrono::milliseconds(options.dbTimeoutMs);
    settings.maxBatch = options.maxBatch;
    return settings;
}

LeaderboardServer::LeaderboardServer(const ServerOptions& options, ScoreStore& store, LogSink accessLog,
                                     LogSink errorLog)
    : options_(options),
      health_([&store] { return store.Ping(); }, kHealthInterval, kHealthFresh),
      handlers_(options, store, [this] { return health_.DatabaseAnswers(); }, errorLog),
      http_(LimitsFor(options), [this](HttpRequest request, HttpServer::Reply reply) { Serve(std::move(request), std::move(reply)); },
            std::move(accessLog), errorLog),
      workers_(options.threads, options.maxQueued) {}

LeaderboardServer::~LeaderboardServer() = default;

bool LeaderboardServer::Bind(std::string& error) {
    if (!options_.webRoot.empty()) {
        auto web = StaticFiles::Open(options_.webRoot, error);
        if (!web) return false;
        handlers_.ServeWebBuild(std::move(*web));
    }
    return http_.Bind(options_.host, options_.port, options_.tlsCert, options_.tlsKey, error);
}

std::string LeaderboardServer::url() const {
    const std::string host = options_.host.find(':') != std::string::npos ? "[" + options_.host + "]" : options_.host;
    return std::string(options_.tlsCert.empty() ? "http" : "https") + "://" + host + ":" + std::to_string(port()) +
           options_.basePath;
}

void LeaderboardServer::Run() { http_.Run(NetworkThreads()); }

void LeaderboardServer::Stop() { http_.Stop(); }

void LeaderboardServer::Serve(HttpRequest request, HttpServer::Reply reply) {
    const auto route = handlers_.RouteOf(request);
    if (auto answer = handlers_.AnswerAtOnce(route, request)) return reply(std::move(*answer));
    auto shared = std::make_shared<HttpRequest>(std::move(request));
    auto answer = std::make_shared<HttpServer::Reply>(std::move(reply));
    auto task = [this, route, shared, answer] { (*answer)(handlers_.Handle(route, *shared)); };
    // Files wait on the disk, the rest on the database: neither holds the other's threads.
    const bool queued = route == LeaderboardHandlers::Route::WebBuild ? http_.RunOnFileThreads(std::move(task))
                                                                       : workers_.TrySubmit(std::move(task));
    if (!queued) (*answer)(LeaderboardHandlers::Busy());
}

}  // namespace leaderboard
