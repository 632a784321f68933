#include "tests/server/attack_clients.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>

#include "tests/server/raw_http.h"

namespace server_testing {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A socket bound to `source` and connecting to the loopback `port`; -1 on failure.
int ConnectFrom(const std::string& source, int port, bool nonBlocking) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
    if (fd < 0) return -1;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
        close(fd);
        return -1;
    }
    return fd;
}

// A ClientHello as a browser would start with (an X25519 key share, so the server answers with
// its whole first flight, signature and all), taken from OpenSSL's client before it waits.
std::string MakeClientHello() {
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set1_groups_list(context, "X25519");
    SSL* ssl = SSL_new(context);
    BIO* in = BIO_new(BIO_s_mem());
    BIO* out = BIO_new(BIO_s_mem());
    SSL_set_bio(ssl, in, out);
    SSL_set_connect_state(ssl);
    SSL_set_tlsext_host_name(ssl, "localhost");
    SSL_do_handshake(ssl);
    std::string hello;
    char buffer[4096];
    for (int n; (n = BIO_read(out, buffer, sizeof buffer)) > 0;) hello.append(buffer, static_cast<size_t>(n));
    SSL_free(ssl);
    SSL_CTX_free(context);
    return hello;
}

int StatusOf(const std::string& received) {
    const auto answers = ParseResponses(received);
    return answers.empty() ? 0 : answers.front().status;
}

// The request over TLS on the connected blocking socket `fd`; what came back.
std::string TlsExchange(int fd, const std::string& request, Clock::time_point until) {
    static SSL_CTX* const context = [] {
        SSL_CTX* c = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_verify(c, SSL_VERIFY_NONE, nullptr);  // the test's own certificate
        SSL_CTX_set1_groups_list(c, "X25519");             // as browsers offer first
        return c;
    }();
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context), SSL_free);
    SSL_set_fd(ssl.get(), fd);
    SSL_set_tlsext_host_name(ssl.get(), "localhost");
    std::string received;
    if (SSL_connect(ssl.get()) != 1 || SSL_write(ssl.get(), request.data(), static_cast<int>(request.size())) <= 0)
        return received;
    char buffer[16384];
    while (Clock::now() < until && ParseResponses(received).empty()) {
        const int n = SSL_read(ssl.get(), buffer, sizeof buffer);
        if (n <= 0) break;
        received.append(buffer, static_cast<size_t>(n));
    }
    return received;
}

}  // namespace

void RaiseDescriptorLimit() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

long ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

TestCertificate MakeTestCertificate(const std::string& folder) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7 * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    TestCertificate files{folder + "/cert.pem", folder + "/key.pem"};
    if (FILE* f = std::fopen(files.cert.c_str(), "w")) {
        PEM_write_X509(f, cert);
        std::fclose(f);
    }
    if (FILE* f = std::fopen(files.key.c_str(), "w")) {
        PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    return files;
}

HangingClients::HangingClients(int port, Kind kind, int addresses, int perAddress)
    : port_(port), kind_(kind), hello_(kind == Kind::StalledHandshake ? MakeClientHello() : "") {
    RaiseDescriptorLimit();
    for (int a = 0; a < addresses; ++a)
        for (int c = 0; c < perAddress; ++c) {
            Client client;
            client.source = "127.0." + std::to_string(100 + a / 250) + "." + std::to_string(1 + a % 250);
            clients_.push_back(client);
        }
    thread_ = std::thread([this] { Run(); });
}

HangingClients::~HangingClients() {
    Stop();
    for (auto& c : clients_)
        if (c.fd >= 0) close(c.fd);
}

void HangingClients::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

bool HangingClients::Connect(Client& client) {
    client.fd = ConnectFrom(client.source, port_, true);
    client.sent = 0;
    client.nextByte = Clock::now();  // the first byte at once: never an idle connection
    if (client.fd >= 0) SendDue(client, client.nextByte);
    return client.fd >= 0;
}

// The next byte of the head (or the ClientHello); tried again at the next turn until the connection is up.
void HangingClients::SendDue(Client& c, Clock::time_point now) {
    static const std::string head = "GET /healthz HTTP/1.1\r\nHost: t\r\nX-Slow: ";
    if (kind_ == Kind::StalledHandshake) {
        if (c.sent > 0) return;
        if (send(c.fd, hello_.data(), hello_.size(), MSG_NOSIGNAL | MSG_DONTWAIT) > 0) c.sent = hello_.size();
    } else {
        const char byte = c.sent < head.size() ? head[c.sent] : 'a';
        if (send(c.fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) return;
        ++c.sent;
    }
    c.nextByte = now + 1s;
}

void HangingClients::Run() {
    // Spread over the first second, as clients arriving one after another.
    const auto spread = std::chrono::microseconds(1000000 / std::max<size_t>(1, clients_.size()));
    for (auto& c : clients_) {
        if (stop_) return;
        if (Connect(c)) ++open_;
        std::this_thread::sleep_for(spread);
    }
    while (!stop_) {
        const auto now = Clock::now();
        for (auto& c : clients_) {
            if (c.fd < 0) {
                if (Connect(c)) ++open_;
                continue;
            }
            char drop[4096];
            const ssize_t got = recv(c.fd, drop, sizeof drop, MSG_DONTWAIT);
            const bool closed = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN);
            if (!closed && now >= c.nextByte) SendDue(c, now);
            if (closed) {
                close(c.fd);
                c.fd = -1;
                --open_;
                ++closed_;
                if (Connect(c)) ++open_;
            }
        }
        std::this_thread::sleep_for(20ms);
    }
}

Visit VisitOnce(int port, const char* source, const std::string& request, std::chrono::milliseconds limit, bool tls) {
    std::signal(SIGPIPE, SIG_IGN);  // OpenSSL writes without MSG_NOSIGNAL; a closed connection is an answer here
    const auto start = Clock::now();
    const auto until = start + limit;
    Visit visit;
    const int fd = ConnectFrom(source, port, false);
    if (fd < 0) return visit;
    const timeval wait{static_cast<time_t>(limit.count() / 1000), static_cast<suseconds_t>(limit.count() % 1000 * 1000)};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    std::string received;
    if (tls) {
        received = TlsExchange(fd, request, until);
    } else if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[16384];
        while (Clock::now() < until && ParseResponses(received).empty()) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            received.append(buffer, static_cast<size_t>(n));
        }
    }
    close(fd);
    visit.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    visit.status = visit.took <= limit ? StatusOf(received) : 0;
    return visit;
}

VisitRecord VisitRepeatedly(int port, const char* source, const std::string& request, std::chrono::milliseconds during,
                            std::chrono::milliseconds every, std::chrono::milliseconds limit, bool tls) {
    VisitRecord record;
    const auto until = Clock::now() + during;
    while (Clock::now() < until) {
        const auto next = Clock::now() + every;
        const Visit visit = VisitOnce(port, source, request, limit, tls);
        ++record.visits;
        if (visit.status == 200) ++record.served;
        else record.statuses.push_back(visit.status);
        record.slowest = std::max(record.slowest, visit.took);
        std::this_thread::sleep_until(next);
    }
    return record;
}

}  // namespace server_testing
