#pragma once
// Small servers for the cases a good leaderboard never gives: odd statuses, broken bodies, a
// port nobody listens on, a server that accepts and never answers.
#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace client_testing {

// cpp-httplib on a free loopback port, serving `handler` for every GET and POST.
class StubServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    explicit StubServer(Handler handler);
    ~StubServer();
    std::string base() const;  // "http://127.0.0.1:PORT/wp-json/leaderboard/v1/"
    // The last request seen (method, path, content type, body).
    httplib::Request last() const;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    httplib::Request last_;
};

// Makes `res` an answer that never ends: 16 KB of "x" every 5 ms (about 3 MB a second) until the
// client goes away.
void AnswerForever(httplib::Response& res);

// A port that refuses connections (nothing listens there).
int ClosedPort();

// Accepts connections into its backlog and never answers them.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    int port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value);
    ~ScopedEnv();

private:
    std::string name_;
    std::string old_;
    bool had_ = false;
};

}  // namespace client_testing
