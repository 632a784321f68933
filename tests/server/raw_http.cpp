/*
 * Exchanges hand-written HTTP with a loopback server and splits the raw bytes that come back into
 * responses. A connection appends all it reads to one growing buffer, and waiting for answers
 * means parsing that buffer again from its start after each short read. Once the peer has closed,
 * no more is read, but what arrived before stays available. The two one-shot helpers build on
 * this: connect, send, wait for one complete answer, parse it.
 */
#include "tests/server/raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

#include "engine/core/random.h"

namespace server_testing {

RawConnection::RawConnection(int port, const char* source) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (source) {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source, &from.sin_addr);
        // The source port stays 0, so the kernel picks one and only the address is fixed.
        bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd_);
        // -1 is what connected() tests, and it keeps the destructor from closing the descriptor a
        // second time.
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) close(fd_);
}

bool RawConnection::Send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error return; otherwise SIGPIPE would end the test process.
        const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::string RawConnection::Receive(std::chrono::milliseconds wait) {
    // Only bytes that arrive during this call are returned. Data does not end the wait early:
    // reading goes on until the deadline, a close or a failed poll.
    const size_t before = received_.size();
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!closed_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        // Leaving here also keeps a negative timeout from poll, which would take it as waiting
        // without limit.
        if (left.count() <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[16384];
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        // 0 is an orderly close and a negative result an error such as a reset; both end reading
        // for good.
        if (n <= 0) {
            closed_ = true;
            break;
        }
        received_.append(buffer, static_cast<size_t>(n));
    }
    return received_.substr(before);
}

bool RawConnection::AwaitResponses(size_t count, std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    // The count is checked before closed_, so an answer that arrived complete together with the
    // close still counts. Reading in 20 ms slices lets this return soon after the last byte
    // needed.
    while (ParseResponses(received_).size() < count) {
        if (closed_ || std::chrono::steady_clock::now() >= until) return false;
        Receive(std::chrono::milliseconds(20));
    }
    return true;
}

bool RawConnection::WaitClosed(std::chrono::milliseconds wait) {
    Receive(wait);
    return closed_;
}

std::vector<RawResponse> ParseResponses(const std::string& stream, bool answersHead) {
    std::vector<RawResponse> responses;
    size_t at = 0;
    while (at < stream.size()) {
        const size_t headEnd = stream.find("\r\n\r\n", at);
        if (headEnd == std::string::npos) break;
        RawResponse r;
        const std::string head = stream.substr(at, headEnd - at);
        const size_t space = head.find(' ');
        // In "HTTP/1.1 200 OK" atoi starts after the first space and stops at the next, giving
        // 200; a first line without a space gives 0.
        r.status = space == std::string::npos ? 0 : std::atoi(head.c_str() + space + 1);
        size_t line = head.find("\r\n");
        while (line != std::string::npos) {
            // `line` rests on the line break before a field, so +2 reaches its name. The last
            // field has no break after it, as the head was cut before the blank line.
            const size_t next = head.find("\r\n", line + 2);
            const std::string field = head.substr(line + 2, next == std::string::npos ? std::string::npos : next - line - 2);
            const size_t colon = field.find(':');
            if (colon != std::string::npos) {
                std::string name = field.substr(0, colon);
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                const size_t value = field.find_first_not_of(' ', colon + 1);
                // A header sent twice keeps its last value.
                r.headers[name] = value == std::string::npos ? "" : field.substr(value);
            }
            line = next;
        }
        at = headEnd + 4;
        const auto length = r.headers.find("content-length");
        // A 304 may state a length without sending a body. With no Content-Length the body stays
        // empty and the next response is looked for right after this head.
        if (length != r.headers.end() && r.status != 304 && !answersHead) {
            const size_t size = std::strtoull(length->second.c_str(), nullptr, 10);
            // `at` never exceeds the stream's size here, so the subtraction cannot wrap, whereas
            // at + size could for a huge length. With 10 bytes announced and 4 present, the
            // response is left out until a later parse.
            if (stream.size() - at < size) break;  // not all here yet
            r.body = stream.substr(at, size);
            at += size;
        }
        responses.push_back(std::move(r));
    }
    return responses;
}

RawResponse RawExchange(int port, const std::string& request, std::chrono::milliseconds wait) {
    RawConnection connection(port);
    if (!connection.connected()) return {};
    connection.Send(request);  // a server that refuses early may stop reading
    connection.AwaitResponses(1, wait);
    // An answer to HEAD may announce a length it never sends; without the flag it would look
    // incomplete and be dropped.
    const auto responses = ParseResponses(connection.received(), request.rfind("HEAD ", 0) == 0);
    return responses.empty() ? RawResponse{} : responses.front();
}

nlohmann::json AddFrom(int port, const char* source, const std::string& extraHeaders) {
    RawConnection c(port, source);
    // The new GUID makes each call a different match, so repeated adds are not the same
    // submission.
    const std::string body = "match_id=mid" + engine::NewGuidHex() + "&username=far&score=1";
    c.Send("POST /wp-json/leaderboard/v1/add HTTP/1.1\r\nHost: t\r\nConnection: close\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\n" + extraHeaders +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    c.AwaitResponses(1, std::chrono::milliseconds(5000));
    const auto answers = ParseResponses(c.received());
    // With exceptions off, a body that is not JSON yields a discarded value rather than null, so
    // callers should check the type before reading fields.
    return answers.empty() ? nlohmann::json() : nlohmann::json::parse(answers[0].body, nullptr, false);
}

}  // namespace server_testing
