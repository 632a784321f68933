#include "server/http_server.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "server/client_address.h"
#include "server/connection_registry.h"
#include "server/request_workers.h"
#include "server/tls_socket.h"

namespace leaderboard {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using PlainStream = tcp::socket;
using TlsStream = TlsSocket;

namespace {

// A file is sent in pieces of this size, each read on a file thread: the memory an answer holds.
constexpr size_t kFileChunk = 32 * 1024;
// Threads that open and read files, and the tasks that may wait for them.
constexpr int kFileThreads = 4;
constexpr size_t kFileQueue = 4096;
// A connection's first read, and what an idle one keeps: small, since most hang on doing nothing.
constexpr size_t kFirstRead = 1024;
// While an answer falls no further behind the minimum rate, it is looked at again this often at most.
constexpr std::chrono::milliseconds kSendCheck{250};
// An answer is done once the client has taken all of it but this much: the kernel takes
// megabytes at once, and a slow reader must not be let go before it has read them.
constexpr uint64_t kSendSlack = 64 * 1024;
// Descriptors kept free of connections: the database, files being sent, the log.
constexpr size_t kReservedDescriptors = 256;
// How long a closing connection may still send us bytes, so that our last answer is not lost
// to a reset when the client is still writing.
constexpr std::chrono::milliseconds kLinger{1000};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path as the handlers see it: percent escapes decoded ("+" stays), the query cut off.
std::string DecodedPath(std::string_view target) {
    // Cut before decoding, so an escaped "?" (%3F) stays part of the path.
    target = target.substr(0, target.find('?'));
    std::string out;
    out.reserve(target.size());
    for (size_t i = 0; i < target.size(); ++i) {
        // A malformed escape is kept as it stands: "/a%2" and "/a%zz" come out unchanged.
        if (target[i] == '%' && i + 2 < target.size()) {
            const int hi = HexValue(target[i + 1]), lo = HexValue(target[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += target[i];
    }
    return out;
}

std::string StatusLine(int status) {
    const auto reason = http::obsolete_reason(static_cast<http::status>(status));
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason.data(), reason.size()) + "\r\n";
}

std::string Trim(std::string_view text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    return std::string(text.substr(begin, text.find_last_not_of(" \t") - begin + 1));
}

// Bytes written to the socket that the client has not yet acknowledged.
uint64_t Unacknowledged(int fd) {
    int queued = 0;
    return ioctl(fd, SIOCOUTQ, &queued) == 0 && queued > 0 ? static_cast<uint64_t>(queued) : 0;
}

}  // namespace

// Hides whether a connection is plain or TLS, so that the registry's close callback works for
// both.
class ConnectionBase {
public:
    virtual ~ConnectionBase() = default;
    virtual void CloseFromOutside() = 0;
};

class HttpServer::Impl {
public:
    Impl(HttpLimits l, Handler h, LogSink access, LogSink error)
        : limits(std::move(l)), handler(std::move(h)), accessLog(std::move(access)), errorLog(std::move(error)),
          registry(limits.maxConnections, limits.maxConnectionsPerAddress, limits.ipv6PrefixBits, limits.trustedProxies),
          files(kFileThreads, kFileQueue) {}

    void Accept();
    void Admit(tcp::socket socket);
    void BeginStop();
    void WaitForConnections();

    HttpLimits limits;  // the connection cap may be lowered to the descriptors at hand (Bind)
    const Handler handler;
    const LogSink accessLog, errorLog;
    ConnectionRegistry registry;
    RequestWorkers files;
    std::atomic<size_t> live{0};  // connection objects in existence
    std::atomic<size_t> largeBodyBytes{0};  // Content-Length of the large bodies being received
    std::atomic<uint64_t> nextId{1};
    std::atomic<bool> stopRequested{false};
    std::unique_ptr<asio::ssl::context> tls;
    // One thread runs the acceptor and the stop; each connection lives on one of the network
    // contexts, one thread each, so that it needs no locks and the threads share no queue.
    asio::io_context control;
    tcp::acceptor acceptor{control};
    asio::steady_timer controlTimer{control};
    bool stopping = false;  // touched on the control thread only
    Clock::time_point graceEnds;
    std::vector<std::unique_ptr<asio::io_context>> network;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
    size_t nextContext = 0;
    int port = 0;
};

// A stream that tells the connection's progress how many bytes each read brought.
template <class Stream>
class CountingStream {
public:
    using executor_type = typename Stream::executor_type;
    CountingStream(Stream& next, ConnectionRegistry::Progress& progress) : next_(next), progress_(progress) {}
    executor_type get_executor() { return next_.get_executor(); }

    template <class MutableBuffers, class Token>
    auto async_read_some(const MutableBuffers& buffers, Token&& token) {
        return asio::async_initiate<Token, void(beast::error_code, size_t)>(
            [this](auto handler, const MutableBuffers& b) {
                next_.async_read_some(b, [&progress = progress_, handler = std::move(handler)](beast::error_code ec,
                                                                                             size_t n) mutable {
                    progress.Received(n);
                    handler(ec, n);
                });
            },
            token, buffers);
    }
    template <class ConstBuffers, class Token>
    auto async_write_some(const ConstBuffers& buffers, Token&& token) {
        return next_.async_write_some(buffers, std::forward<Token>(token));
    }

private:
    Stream& next_;
    ConnectionRegistry::Progress& progress_;
};

template <class Stream>
class Connection : public ConnectionBase, public std::enable_shared_from_this<Connection<Stream>> {
public:
    Connection(HttpServer::Impl& server, Stream stream, uint64_t id, std::string peer,
               std::shared_ptr<ConnectionRegistry::Progress> progress)
        : server_(server), stream_(std::move(stream)), id_(id), peer_(std::move(peer)), progress_(std::move(progress)),
          reader_(stream_, *progress_), timer_(stream_.get_executor()),
          buffer_(server.limits.maxHeaderBytes + server.limits.maxBodyBytes + 4096) {
        ++server_.live;
    }
    ~Connection() override {
        ReturnLargeBody();
        server_.registry.Remove(id_);
        --server_.live;
    }

    // Begins on the connection's own thread.
    void Begin() {
        // Separate from the constructor because shared_from_this works only once a shared pointer
        // owns the object.
        asio::post(stream_.get_executor(), [self = this->shared_from_this()] { self->Start(); });
    }

    void CloseFromOutside() override {
        // Called from other threads, so the close is posted and takes its turn among the
        // connection's own steps.
        asio::post(stream_.get_executor(), [self = this->shared_from_this()] { self->Close(); });
    }

private:
    static constexpr bool kTls = std::is_same_v<Stream, TlsStream>;

    void Start() {
        if constexpr (kTls) {
            phase_ = Phase::Handshake;
            Arm(Clock::now() + server_.limits.tlsHandshakeTimeout);
            stream_.async_handshake([self = this->shared_from_this()](beast::error_code ec) {
                if (ec || self->closed_) return self->Close();
                self->ReadNext(true);
            });
        } else {
            ReadNext(true);
        }
    }

    enum class Phase { Handshake, Idle, Header, Body, Handling, Writing, Closing };

    auto& Socket() { return beast::get_lowest_layer(stream_); }

    // One deadline per connection, on one timer that is only re-armed when the deadline moves
    // earlier: most requests never touch the timer queue.
    void Arm(Clock::time_point deadline) {
        timedOut_ = false;
        deadline_ = deadline;
        // A timer due in 10 s is left alone when the deadline moves to 40 s; at 10 s OnTimer sees
        // that time remains and arms it again.
        if (timerRunning_ && timerExpiry_ <= deadline) return;
        timerRunning_ = true;
        timerExpiry_ = deadline;
        timer_.expires_at(deadline);
        timer_.async_wait([self = this->shared_from_this()](beast::error_code ec) { self->OnTimer(ec); });
    }
    // The timer keeps running; OnTimer finds the maximum and does nothing.
    void Disarm() { deadline_ = Clock::time_point::max(); }

    void OnTimer(beast::error_code ec) {
        if (ec == asio::error::operation_aborted) return;  // re-armed earlier; that wait goes on
        timerRunning_ = false;
        if (closed_ || deadline_ == Clock::time_point::max()) return;
        const auto now = Clock::now();
        if (phase_ == Phase::Writing) return CheckSending(now);
        if (now < deadline_) return Arm(deadline_);
        timedOut_ = true;
        beast::error_code ignored;
        Socket().cancel(ignored);
    }

    // Waits for the next request: at once if pipelined bytes are already here, else idle
    // (and first in line to make room when the server is full).
    void ReadNext(bool first) {
        if (closed_) return;
        if (buffer_.size() > 0) return StartHeader();
        if (server_.stopRequested) return Close();
        phase_ = Phase::Idle;
        // A new connection's wait for its first request counts as its head, from the accept on.
        if (!first) progress_->Idle();
        Arm(Clock::now() + (first ? server_.limits.headerTimeout : server_.limits.idleTimeout));
        stream_.async_read_some(buffer_.prepare(std::min(kFirstRead, buffer_.max_size() - buffer_.size())),
                                [self = this->shared_from_this(), first](beast::error_code ec, size_t n) {
                                    if (ec || self->closed_) return self->Close();
                                    self->buffer_.commit(n);
                                    if (!first) self->progress_->Head();
                                    self->progress_->Received(n);
                                    self->StartHeader();
                                });
    }

    void StartHeader() {
        phase_ = Phase::Header;
        requestDeadline_ = Clock::now() + server_.limits.requestTimeout;
        parser_.emplace();
        parser_->header_limit(static_cast<uint32_t>(server_.limits.maxHeaderBytes));
        // The parser refuses a stated length past its limit as it reads the header, before the
        // path is known: it gets the largest cap, and the path's own is applied after the header.
        parser_->body_limit(std::max(server_.limits.maxBodyBytes, server_.limits.largeBodyMax));
        request_ = HttpRequest{};
        request_.remoteAddress = peer_;
        Arm(std::min(Clock::now() + server_.limits.headerTimeout, requestDeadline_));
        http::async_read_header(reader_, buffer_, *parser_, [self = this->shared_from_this()](beast::error_code ec, size_t) {
            self->OnHeader(ec);
        });
    }

    // What the standards ask of the head beyond its syntax; the refusal, or "" when it is sound.
    std::string HeadFault(const http::request_parser<http::string_body>::value_type& head) const {
        size_t hosts = 0, codings = 0;
        std::string coding;
        for (const auto& field : head) {
            if (beast::iequals(field.name_string(), "Host")) ++hosts;
            if (beast::iequals(field.name_string(), "Transfer-Encoding")) {
                ++codings;
                coding = Trim(std::string_view(field.value().data(), field.value().size()));
            }
        }
        if (hosts > 1 || (hosts == 0 && head.version() >= 11)) return "The request must name its Host exactly once.";
        if (codings > 0 && (codings > 1 || !beast::iequals(coding, "chunked") || head.version() < 11))
            return "The request's Transfer-Encoding is not supported; only chunked is.";
        return {};
    }

    void OnHeader(beast::error_code ec) {
        if (closed_) return;
        if (timedOut_) return Refuse(408, "The request took too long to arrive.");
        if (ec) return OnReadError(ec);
        const auto& head = parser_->get();
        request_.method = std::string(head.method_string());
        const std::string_view target(head.target().data(), head.target().size());
        request_.path = DecodedPath(target);
        if (const size_t q = target.find('?'); q != std::string_view::npos) request_.query = std::string(target.substr(q + 1));
        if (head.method_string().size() + head.target().size() + 10 > server_.limits.maxRequestLine)
            return Refuse(414, "The request line is too long.");
        size_t count = 0;
        for (const auto& field : head) {
            if (++count > server_.limits.maxHeaders) return Refuse(431, "The request has too many headers.");
            request_.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        }
        if (const std::string fault = HeadFault(head); !fault.empty()) return Refuse(400, fault);
        if (parser_->is_done()) return Dispatch();
        if (!AdmitLargeBody()) return;
        phase_ = Phase::Body;
        progress_->Body();
        Arm(requestDeadline_);
        if (beast::iequals(head[http::field::expect], "100-continue")) {
            continueLine_ = "HTTP/1.1 100 Continue\r\n\r\n";
            asio::async_write(stream_, asio::buffer(continueLine_), [self = this->shared_from_this()](beast::error_code e, size_t) {
                if (e) return self->Close();
                self->ReadBody();
            });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(reader_, buffer_, *parser_, [self = this->shared_from_this()](beast::error_code ec, size_t) {
            if (self->closed_) return;
            if (self->timedOut_) return self->Refuse(408, "The request took too long to arrive.");
            if (ec) return self->OnReadError(ec);
            self->Dispatch();
        });
    }

    // A path with a larger body cap: its body is admitted within the shared budget, with time
    // to arrive at the slowest upload rate. False when refused (the refusal is on its way).
    bool AdmitLargeBody() {
        const size_t cap = server_.limits.largeBodyCap ? server_.limits.largeBodyCap(request_.method, request_.path) : 0;
        const auto length = parser_->content_length();
        if (cap <= server_.limits.maxBodyBytes) {
            if (length && *length > server_.limits.maxBodyBytes) return Refuse(413, "The submission is too large."), false;
            parser_->body_limit(server_.limits.maxBodyBytes);
            return true;
        }
        if (!length) return Refuse(411, "Send the body with its Content-Length."), false;
        if (*length > cap) return Refuse(413, "The upload is larger than the " + std::to_string(cap) + " bytes allowed."), false;
        const size_t bytes = static_cast<size_t>(*length);
        size_t used = server_.largeBodyBytes.load();
        do {
            if (used + bytes > server_.limits.largeBodyBudget) {
                Refuse(503, "The server is receiving many uploads; please try again in a moment.", true);
                return false;
            }
        } while (!server_.largeBodyBytes.compare_exchange_weak(used, used + bytes));
        largeBody_ = bytes;
        parser_->body_limit(cap);
        requestDeadline_ += std::chrono::milliseconds(bytes * 1000 / kSlowestUploadBytesPerSecond);
        return true;
    }
    void ReturnLargeBody() {
        if (largeBody_) server_.largeBodyBytes -= largeBody_;
        largeBody_ = 0;
    }

    void OnReadError(beast::error_code ec) {
        // The client is gone or the read was cancelled, so there is nobody to answer.
        if (ec == http::error::end_of_stream || ec == asio::error::eof || ec == asio::error::connection_reset ||
            ec == asio::error::operation_aborted || ec == asio::ssl::error::stream_truncated)
            return Close();
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
            return Refuse(431, "The request headers are too large.");
        if (ec == http::error::body_limit) return Refuse(413, "The submission is too large.");
        if (ec == http::error::bad_content_length)
            return Refuse(400, "The request's Content-Length is invalid or contradicts another.");
        // Any other error of the HTTP parser. The cases above belong to the same category and have
        // to be tested first to get their own status.
        if (ec.category() == beast::http::make_error_code(http::error::bad_method).category())
            return Refuse(400, "The request could not be read.");
        Close();
    }

    void Dispatch() {
        phase_ = Phase::Handling;
        progress_->Answering();
        Disarm();
        ReturnLargeBody();  // the body is the handler's now
        auto& message = parser_->get();
        keepAlive_ = message.keep_alive();
        headOnly_ = message.method() == http::verb::head;
        if (server_.limits.trustedProxies.count(peer_)) {
            std::vector<std::string> forwarded;
            for (const auto& [name, value] : request_.headers)
                if (EqualsIgnoringCase(name, "X-Forwarded-For")) forwarded.push_back(value);
            request_.remoteAddress = ForwardedClient(peer_, forwarded, server_.limits.trustedProxies);
        }
        // The handler takes the request; the access log keeps only its first line and sender.
        HttpRequest request = std::move(request_);
        request.body = std::move(message.body());
        request_ = HttpRequest{};
        request_.method = request.method;
        request_.path = request.path;
        request_.remoteAddress = request.remoteAddress;
        server_.handler(std::move(request), [self = this->shared_from_this()](HttpResponse response) {
            asio::post(self->stream_.get_executor(), [self, response = std::move(response)]() mutable {
                self->Write(std::move(response));
            });
        });
    }

    // Answers the request at hand (or what arrived of it) and closes.
    void Refuse(int status, const std::string& message, bool retryLater = false) {
        keepAlive_ = false;
        headOnly_ = false;
        if (request_.method.empty()) request_.method = "-";
        progress_->Answering();
        HttpResponse response = JsonMessage(status, true, message);
        if (retryLater) response.headers.emplace_back("Retry-After", "1");
        Write(std::move(response));
    }

    void Write(HttpResponse response) {
        if (closed_) return;
        phase_ = Phase::Writing;
        if (server_.stopRequested) keepAlive_ = false;
        const bool noBody = response.status == 304 || response.status == 204 || response.status < 200;
        std::string& out = writeBuffer_;
        out = StatusLine(response.status);
        if (!response.contentType.empty()) out += "Content-Type: " + response.contentType + "\r\n";
        if (!noBody) out += "Content-Length: " + std::to_string(response.BodySize()) + "\r\n";
        for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
        if (!keepAlive_) out += "Connection: close\r\n";
        out += "\r\n";
        file_.reset();
        if (!noBody && !headOnly_) {
            if (response.file) {
                file_ = response.file;
                fileOffset_ = response.fileOffset;
                fileEnd_ = response.fileOffset + response.fileLength;
            } else {
                out += response.body;
            }
        }
        status_ = response.status;
        bytes_ = response.BodySize();
        answerStart_ = lastProgressAt_ = Clock::now();
        written_ = delivered_ = 0;
        SendBuffer();
    }

    // The answer is dropped when the client takes nothing for --send-timeout-ms, or, once it
    // has been under way that long, when it falls behind the minimum rate.
    Clock::time_point SendDeadline() const {
        const auto stalled = lastProgressAt_ + server_.limits.sendTimeout;
        if (server_.limits.minSendRate == 0) return stalled;
        const auto earned = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(static_cast<double>(delivered_) / static_cast<double>(server_.limits.minSendRate)));
        return std::min(stalled, answerStart_ + server_.limits.sendTimeout + earned);
    }

    void NoteDelivered(Clock::time_point now) {
        queued_ = Unacknowledged(Socket().native_handle());
        const uint64_t delivered = written_ > queued_ ? written_ - queued_ : 0;
        if (delivered > delivered_) {
            delivered_ = delivered;
            lastProgressAt_ = now;
        }
    }

    void CheckSending(Clock::time_point now) {
        NoteDelivered(now);
        const auto deadline = SendDeadline();
        if (now >= deadline) return Abort();  // too slow a reader: its answer is dropped
        if (awaitingDelivery_ && queued_ <= kSendSlack) {
            awaitingDelivery_ = false;
            return FinishAnswer();
        }
        Arm(awaitingDelivery_ ? now + kSendCheck : std::max(deadline, now + kSendCheck));
    }

    void SendBuffer() {
        CheckSending(Clock::now());
        if (closed_) return;
        asio::async_write(stream_, asio::buffer(writeBuffer_), [self = this->shared_from_this()](beast::error_code ec, size_t n) {
            if (ec || self->closed_) return self->Close();
            self->written_ += n;
            self->AfterSend();
        });
    }

    void AfterSend() {
        if (file_ && fileOffset_ < fileEnd_) return ReadChunk();
        // Written is not sent: until the client has taken (nearly) all of it, the answer goes on
        // under its deadlines.
        file_.reset();
        NoteDelivered(Clock::now());
        if (queued_ > kSendSlack) {
            awaitingDelivery_ = true;
            return CheckSending(Clock::now());
        }
        FinishAnswer();
    }

    void FinishAnswer() {
        Disarm();
        if (server_.accessLog) server_.accessLog(AccessLogLine(request_, status_, bytes_));
        file_.reset();
        parser_.reset();
        // What an idle connection keeps is small: it may hang on for a long time.
        if (writeBuffer_.capacity() > kFirstRead) std::string().swap(writeBuffer_);
        if (buffer_.size() == 0) buffer_.shrink_to_fit();
        if (keepAlive_ && !server_.stopRequested) return ReadNext(false);
        Linger();
    }

    // The next piece of the file, read on a file thread; sent from this connection's thread.
    void ReadChunk() {
        writeBuffer_.resize(static_cast<size_t>(std::min<uint64_t>(kFileChunk, fileEnd_ - fileOffset_)));
        auto task = [self = this->shared_from_this(), file = file_, offset = fileOffset_] {
            const ssize_t got =
                pread(file->fd(), self->writeBuffer_.data(), self->writeBuffer_.size(), static_cast<off_t>(offset));
            asio::post(self->stream_.get_executor(), [self, got] { self->OnChunk(got); });
        };
        if (!server_.files.TrySubmit(std::move(task))) Close();
    }

    void OnChunk(ssize_t got) {
        if (closed_) return;
        if (got != static_cast<ssize_t>(writeBuffer_.size())) return Close();  // the file shrank under us, or failed
        fileOffset_ += writeBuffer_.size();
        SendBuffer();
    }

    // Stops sending, then reads and drops whatever the client still sends for a moment, so the
    // answer reaches it before the connection is closed.
    void Linger() {
        phase_ = Phase::Closing;
        beast::error_code ignored;
        if constexpr (kTls) stream_.ShutdownQuietly();
        Socket().shutdown(tcp::socket::shutdown_send, ignored);
        Arm(Clock::now() + std::min(kLinger, server_.limits.sendTimeout));
        Drain();
    }
    void Drain() {
        buffer_.clear();
        Socket().async_read_some(buffer_.prepare(kFirstRead), [self = this->shared_from_this()](beast::error_code ec, size_t) {
            if (ec || self->closed_) return self->Close();
            self->Drain();
        });
    }

    // Closes at once, throwing away what the kernel still holds for the client.
    void Abort() {
        const linger drop{1, 0};
        setsockopt(Socket().native_handle(), SOL_SOCKET, SO_LINGER, &drop, sizeof drop);
        Close();
    }

    void Close() {
        if (closed_) return;
        closed_ = true;
        ReturnLargeBody();
        phase_ = Phase::Closing;
        Disarm();
        timer_.cancel();
        beast::error_code ignored;
        Socket().shutdown(tcp::socket::shutdown_both, ignored);
        Socket().close(ignored);
        server_.registry.Remove(id_);
    }

    HttpServer::Impl& server_;
    Stream stream_;
    const uint64_t id_;
    const std::string peer_;
    const std::shared_ptr<ConnectionRegistry::Progress> progress_;
    CountingStream<Stream> reader_;
    asio::steady_timer timer_;
    Clock::time_point deadline_ = Clock::time_point::max(), timerExpiry_;
    bool timerRunning_ = false, timedOut_ = false;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    HttpRequest request_;
    Phase phase_ = Phase::Idle;
    Clock::time_point requestDeadline_;
    bool keepAlive_ = false, headOnly_ = false, closed_ = false;
    std::string writeBuffer_, continueLine_;
    std::shared_ptr<const OpenFile> file_;
    uint64_t fileOffset_ = 0, fileEnd_ = 0;
    size_t largeBody_ = 0;  // taken from the server's large-body budget
    int status_ = 0;
    uint64_t bytes_ = 0;
    // The answer under way: when it began, bytes written, bytes the client took, and when it last took some.
    Clock::time_point answerStart_, lastProgressAt_;
    uint64_t written_ = 0, delivered_ = 0, queued_ = 0;
    bool awaitingDelivery_ = false;
};

void HttpServer::Impl::Accept() {
    // Taken in turn: with 3 contexts, successive accepts go to 0, 1, 2, 0. The socket is created
    // on that context, which ties the connection to its thread.
    asio::io_context& home = *network[nextContext++ % network.size()];
    acceptor.async_accept(home, [this](beast::error_code ec, tcp::socket socket) {
        if (!acceptor.is_open() || stopRequested) return;
        if (ec) {
            // Out of descriptors or the like: log, breathe, go on.
            if (ec != asio::error::operation_aborted && errorLog) errorLog("cannot accept a connection: " + ec.message());
            // Without the pause a lasting error, such as no free descriptors, would spin this
            // thread and flood the log.
            controlTimer.expires_after(std::chrono::milliseconds(50));
            controlTimer.async_wait([this](beast::error_code) { Accept(); });
            return;
        }
        Admit(std::move(socket));
        Accept();
    });
}

void HttpServer::Impl::Admit(tcp::socket socket) {
    beast::error_code ec;
    const auto peer = socket.remote_endpoint(ec);
    if (ec) return;
    socket.set_option(tcp::no_delay(true), ec);
    const std::string address = NormalAddress(peer.address().to_string());
    const uint64_t id = nextId++;
    auto handle = std::make_shared<std::weak_ptr<ConnectionBase>>();
    const auto ticket = registry.Admit(id, address, [handle] {
        if (const auto connection = handle->lock()) connection->CloseFromOutside();
    });
    const auto admission = ticket.admission;
    if (admission != ConnectionRegistry::Admission::Admitted) {
        // A short answer that fits the socket buffer, sent without waiting; TLS clients are just closed.
        if (!tls) {
            const HttpResponse refusal = JsonMessage(
                503, true,
                admission == ConnectionRegistry::Admission::TooManyFromAddress
                    ? "Too many connections from your address; please try again shortly."
                    : "The server is busy; please try again shortly.");
            const std::string text = StatusLine(503) + "Content-Type: " + refusal.contentType +
                                     "\r\nContent-Length: " + std::to_string(refusal.body.size()) +
                                     "\r\nConnection: close\r\nRetry-After: 1\r\n\r\n" + refusal.body;
            ::send(socket.native_handle(), text.data(), text.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            // Read what the client already sent, so that closing does not reset the connection
            // and throw the answer away before the client reads it.
            socket.shutdown(tcp::socket::shutdown_send, ec);
            char drained[4096];
            while (::recv(socket.native_handle(), drained, sizeof drained, MSG_DONTWAIT) > 0) {
            }
        }
        socket.shutdown(tcp::socket::shutdown_both, ec);
        socket.close(ec);
        return;
    }
    if (tls) {
        auto c = std::make_shared<Connection<TlsStream>>(*this, TlsStream(std::move(socket), tls->native_handle()), id,
                                                         address, ticket.progress);
        *handle = c;
        c->Begin();
    } else {
        auto c = std::make_shared<Connection<PlainStream>>(*this, std::move(socket), id, address, ticket.progress);
        *handle = c;
        c->Begin();
    }
}

void HttpServer::Impl::BeginStop() {
    // A second stop must not extend the grace period.
    if (stopping) return;
    stopping = true;
    stopRequested = true;
    beast::error_code ignored;
    // Closed first, so that no connection joins those being waited for.
    acceptor.close(ignored);
    registry.CloseIdle();
    graceEnds = Clock::now() + limits.shutdownGrace;
    WaitForConnections();
}

void HttpServer::Impl::WaitForConnections() {
    if (live == 0 || Clock::now() >= graceEnds) {
        keepRunning.clear();
        // Whatever is left after the grace period is abandoned mid-work. Stopping the contexts
        // ends the network threads, and stopping control lets Run go on to join them.
        for (auto& context : network) context->stop();
        control.stop();
        return;
    }
    // Connections that went idle since are closed too.
    registry.CloseIdle();
    // Looks again every 20 ms. If an accept retry was waiting on this timer it fires early, and
    // that Accept ends because the acceptor is closed.
    controlTimer.expires_after(std::chrono::milliseconds(20));
    controlTimer.async_wait([this](beast::error_code) { WaitForConnections(); });
}

HttpServer::HttpServer(HttpLimits limits, Handler handler, LogSink accessLog, LogSink errorLog)
    : impl_(std::make_unique<Impl>(std::move(limits), std::move(handler), std::move(accessLog), std::move(errorLog))) {}

HttpServer::~HttpServer() = default;

bool HttpServer::Bind(const std::string& host, int port, const std::string& tlsCert, const std::string& tlsKey,
                      std::string& error) {
    if (!tlsCert.empty()) {
        auto context = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
        beast::error_code ec;
        context->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                             asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                             asio::ssl::context::no_tlsv1_1);
        context->use_certificate_chain_file(tlsCert, ec);
        if (!ec) context->use_private_key_file(tlsKey, asio::ssl::context::pem, ec);
        if (ec) {
            error = "cannot load the TLS certificate " + tlsCert + " or key " + tlsKey;
            return false;
        }
        PrepareTlsContext(context->native_handle());
        impl_->tls = std::move(context);
    }
    // Connections are capped by our own limit, not by the default descriptor limit; when the
    // descriptors at hand are fewer, the table is made to fit them, for it must be full (and
    // make room) before the descriptors run out (and new clients are refused).
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        if (files.rlim_cur < files.rlim_max) {
            files.rlim_cur = files.rlim_max;
            setrlimit(RLIMIT_NOFILE, &files);
        }
        const size_t usable = files.rlim_cur > kReservedDescriptors * 2 ? files.rlim_cur - kReservedDescriptors
                                                                         : files.rlim_cur / 2;
        if (impl_->limits.maxConnections > usable) {
            if (impl_->errorLog)
                impl_->errorLog("only " + std::to_string(files.rlim_cur) + " file descriptors: serving " +
                                std::to_string(usable) + " connections at most instead of " +
                                std::to_string(impl_->limits.maxConnections) + " (raise LimitNOFILE)");
            impl_->limits.maxConnections = usable;
            impl_->registry.SetMaxConnections(usable);
        }
    }
    beast::error_code ec;
    const auto address = asio::ip::make_address(host, ec);
    auto& acceptor = impl_->acceptor;
    if (!ec) acceptor.open(address.is_v6() ? tcp::v6() : tcp::v4(), ec);
    // Only addresses in TIME_WAIT are reused: a second server on a port in use fails loudly.
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(tcp::endpoint(address, static_cast<uint16_t>(port)), ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + host + ":" + std::to_string(port) + " (address in use or not available)";
        return false;
    }
    impl_->port = acceptor.local_endpoint().port();
    return true;
}

int HttpServer::port() const { return impl_->port; }

void HttpServer::Run(int threads) {
    // At least one, as Accept divides by the number of contexts.
    for (int i = 0; i < std::max(1, threads); ++i) {
        // The hint 1 says that a single thread will run this context, which holds as the pool
        // starts one thread for each.
        impl_->network.push_back(std::make_unique<asio::io_context>(1));
        impl_->keepRunning.push_back(asio::make_work_guard(*impl_->network.back()));
    }
    // Runs once control does. A Stop that came before Run is seen here, so the server ends without
    // accepting.
    asio::post(impl_->control, [this] {
        if (impl_->stopRequested) impl_->BeginStop();
        else impl_->Accept();
    });
    std::vector<std::thread> pool;
    for (auto& context : impl_->network) pool.emplace_back([&context] { context->run(); });
    // The calling thread serves as the control thread and stays here until the stop is complete.
    impl_->control.run();
    for (auto& t : pool) t.join();
}

bool HttpServer::RunOnFileThreads(std::function<void()> task) { return impl_->files.TrySubmit(std::move(task)); }

size_t HttpServer::evicted() const { return impl_->registry.evicted(); }

// Only sets an atomic flag and posts, so other threads may call it. It returns before the
// connections have ended; Run returns after.
void HttpServer::Stop() {
    impl_->stopRequested = true;
    asio::post(impl_->control, [this] { impl_->BeginStop(); });
}

}  // namespace leaderboard
