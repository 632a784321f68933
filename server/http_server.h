#pragma once
// The HTTP/1.1 server under the leaderboard: Boost.Beast's parser on Asio sockets (plain or
// TLS), a few threads for every connection, and the limits that keep slow or greedy clients
// from taking it down for everyone:
//   - headers: total size, count, request-line length, and a deadline from the first byte;
//     exactly one Host (HTTP/1.1), and no Transfer-Encoding but a lone "chunked";
//   - bodies: one cap for sized and chunked bodies alike, a larger one for named paths within a
//     budget; conflicting lengths are refused;
//   - a deadline for the TLS handshake, one for receiving the whole request, and for sending
//     the answer a minimum rate besides the deadline for each step;
//   - open connections capped overall and per address (IPv6 per prefix); when full, the
//     connections furthest from finishing a request make room (connection_registry.h);
//   - files are read on threads of their own, never on a network thread;
//   - pipelined requests are answered in order;
//   - Stop stops accepting, closes idle connections, lets requests in flight finish within the
//     grace period, then ends Run.
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "server/http_message.h"

namespace leaderboard {

struct HttpLimits {
    size_t maxHeaderBytes = 8192;
    size_t maxHeaders = 64;
    size_t maxRequestLine = 2048;
    size_t maxBodyBytes = 4096;
    std::chrono::milliseconds headerTimeout{10000};
    std::chrono::milliseconds requestTimeout{15000};
    std::chrono::milliseconds idleTimeout{30000};
    std::chrono::milliseconds sendTimeout{20000};
    std::chrono::milliseconds tlsHandshakeTimeout{5000};
    // Bytes a second an answer must average once it has been under way for `sendTimeout`; 0 = none.
    size_t minSendRate = 2048;
    std::chrono::milliseconds shutdownGrace{10000};
    size_t maxConnections = 20000;
    size_t maxConnectionsPerAddress = 64;
    int ipv6PrefixBits = 64;  // IPv6 clients are counted per network of this prefix
    // Peers whose X-Forwarded-For names the client (a reverse proxy), as NormalAddress spells
    // them; not held to the per-address cap.
    std::set<std::string> trustedProxies;
    // A larger body cap for some requests (a run's recording), by method and path; 0 keeps
    // maxBodyBytes. Such large bodies must state their Content-Length (else 411); those being
    // received at once share largeBodyBudget bytes (past it 503, Retry-After), and each gets
    // its request deadline lengthened at kSlowestUploadBytesPerSecond.
    std::function<size_t(const std::string& method, const std::string& path)> largeBodyCap;
    size_t largeBodyMax = 0;  // the largest cap largeBodyCap gives
    size_t largeBodyBudget = size_t{256} << 20;
};

// The slowest upload of a large body still waited for: a phone on a poor network.
inline constexpr size_t kSlowestUploadBytesPerSecond = 16 * 1024;

class HttpServer {
public:
    using Reply = std::function<void(HttpResponse)>;
    // Called for every complete request, on a network thread: answer by calling `reply` once,
    // from any thread, now or later. Must not block.
    using Handler = std::function<void(HttpRequest request, Reply reply)>;
    using LogSink = std::function<void(const std::string& line)>;

    HttpServer(HttpLimits limits, Handler handler, LogSink accessLog, LogSink errorLog);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Loads TLS material when `tlsCert` is given, binds and listens; false with `error` set.
    bool Bind(const std::string& host, int port, const std::string& tlsCert, const std::string& tlsKey,
              std::string& error);
    int port() const;
    // Serves on `threads` threads until a Stop has finished.
    void Run(int threads);
    // Graceful stop; from any thread, any number of times.
    void Stop();
    // Runs `task` on the threads that read files (so that a stalled disk holds no network
    // thread); false when too many such tasks wait already.
    bool RunOnFileThreads(std::function<void()> task);
    // Connections that gave way to new ones so far.
    size_t evicted() const;

    class Impl;  // the Asio side, with the connections (http_server.cpp)

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace leaderboard
