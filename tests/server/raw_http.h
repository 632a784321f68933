#pragma once
// Plain sockets to a server on loopback, for requests no well-behaved client library would
// send: traversal paths, slow or oversized headers, pipelining, conflicting lengths.
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace server_testing {

class RawConnection {
public:
    // From `source` (another loopback address, e.g. "127.0.0.2") when given; check connected().
    explicit RawConnection(int port, const char* source = nullptr);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False once the peer has closed or reset the connection.
    bool Send(const std::string& bytes);
    // Reads what arrives within `wait` (less if the peer closes); appends to the received text.
    std::string Receive(std::chrono::milliseconds wait);
    // Reads until `count` complete answers are here (true), the peer closes or `wait` passes.
    bool AwaitResponses(size_t count, std::chrono::milliseconds wait);
    // Reads until the peer closes or `wait` passes; true if it closed.
    bool WaitClosed(std::chrono::milliseconds wait);
    const std::string& received() const { return received_; }

private:
    int fd_ = -1;
    bool closed_ = false;
    std::string received_;
};

struct RawResponse {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    // The header's value, or "" when it was not sent (`name` in lower case).
    std::string Header(const std::string& name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

// The complete responses at the start of a stream (bodies sized by Content-Length; none for
// 304, nor for any when they answer HEAD requests).
std::vector<RawResponse> ParseResponses(const std::string& stream, bool answersHead = false);

// An add of a fresh match sent from the loopback address `source` with `extraHeaders` ("Name:
// value\r\n" lines); the answer's JSON (null when none came).
nlohmann::json AddFrom(int port, const char* source, const std::string& extraHeaders = "");

// One request on a fresh connection; its first complete answer (empty if none came within `wait`).
// A request that starts with "HEAD " expects no body.
RawResponse RawExchange(int port, const std::string& request,
                        std::chrono::milliseconds wait = std::chrono::milliseconds(5000));

}  // namespace server_testing
