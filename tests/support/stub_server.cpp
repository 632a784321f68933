#include "tests/support/stub_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace client_testing {

StubServer::StubServer(Handler handler) {
    auto record = [this, handler](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(mutex_);
            last_ = req;
        }
        handler(req, res);
    };
    server_.set_keep_alive_max_count(1);  // no idle connection holds the stop back
    server_.Get(".*", record);
    server_.Post(".*", record);
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Bound sockets already listen: connections wait in the backlog until the loop accepts them.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop() that comes before the loop has begun does nothing, and the loop would then run
    // for ever: a server is handed out only once it runs.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

StubServer::~StubServer() {
    server_.stop();
    thread_.join();
}

std::string StubServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/wp-json/leaderboard/v1/";
}

httplib::Request StubServer::last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

void AnswerForever(httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        const std::string piece(16 * 1024, 'x');
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return sink.write(piece.data(), piece.size());
    });
}

namespace {
int BoundSocket(int& port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return s;
}
}  // namespace

int ClosedPort() {
    int port = 0;
    close(BoundSocket(port));
    return port;
}

SilentServer::SilentServer() {
    socket_ = BoundSocket(port_);
    listen(socket_, 8);
}

SilentServer::~SilentServer() { close(socket_); }

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) {
        had_ = true;
        old_ = old;
    }
    setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (had_) setenv(name_.c_str(), old_.c_str(), 1);
    else unsetenv(name_.c_str());
}

}  // namespace client_testing
