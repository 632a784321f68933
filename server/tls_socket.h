#pragma once
// TLS straight on a connection's socket, as an Asio stream that Boost.Beast reads from: OpenSSL
// reads and writes the non-blocking socket itself, and the connection waits for the socket
// when OpenSSL asks to. Against Asio's own TLS stream this keeps a connection cheap while a
// client only hangs on: no TLS state at all until the client's first bytes arrive, and no
// buffers of ours (OpenSSL releases its own between records, SSL_MODE_RELEASE_BUFFERS), where
// Asio's stream keeps four record-sized buffers per connection from the start (about 70 KB).
#include <openssl/ssl.h>

#include <utility>
#include <boost/asio.hpp>
#include <boost/beast/core/error.hpp>

namespace leaderboard {

class TlsSocket {
public:
    using Socket = boost::asio::ip::tcp::socket;
    using executor_type = Socket::executor_type;
    using next_layer_type = Socket;
    using ErrorCode = boost::beast::error_code;

    // `context` must outlive the socket; it is set up by PrepareTlsContext.
    TlsSocket(Socket socket, SSL_CTX* context);
    ~TlsSocket();
    TlsSocket(TlsSocket&& other) noexcept
        : socket_(std::move(other.socket_)), context_(other.context_), ssl_(std::exchange(other.ssl_, nullptr)) {}
    TlsSocket(const TlsSocket&) = delete;
    TlsSocket& operator=(const TlsSocket&) = delete;

    executor_type get_executor() { return socket_.get_executor(); }
    Socket& next_layer() { return socket_; }

    // The server side of the handshake; begins once the client has sent something.
    template <class Handler>
    void async_handshake(Handler handler) {
        socket_.async_wait(Socket::wait_read, [this, handler = std::move(handler)](ErrorCode ec) mutable {
            if (!ec && !Begin()) ec = boost::asio::error::no_memory;
            if (ec) return handler(ec);
            Handshake(std::move(handler));
        });
    }

    template <class MutableBuffers, class Token>
    auto async_read_some(const MutableBuffers& buffers, Token&& token) {
        return boost::asio::async_initiate<Token, void(ErrorCode, size_t)>(
            [this](auto handler, boost::asio::mutable_buffer buffer) { this->Read(std::move(handler), buffer, true); }, token,
            First<boost::asio::mutable_buffer>(buffers));
    }

    template <class ConstBuffers, class Token>
    auto async_write_some(const ConstBuffers& buffers, Token&& token) {
        return boost::asio::async_initiate<Token, void(ErrorCode, size_t)>(
            [this](auto handler, boost::asio::const_buffer buffer) { this->Write(std::move(handler), buffer, true); }, token,
            First<boost::asio::const_buffer>(buffers));
    }

    // Says goodbye (close_notify) if the socket takes it now; never waits.
    void ShutdownQuietly();

private:
    // One step of OpenSSL: done, waiting for the socket (to read or to write), or failed.
    enum class Step { Done, WantRead, WantWrite, Failed };
    bool Begin();
    Step HandshakeStep(ErrorCode& ec);
    Step ReadStep(boost::asio::mutable_buffer buffer, size_t& n, ErrorCode& ec);
    Step WriteStep(boost::asio::const_buffer buffer, size_t& n, ErrorCode& ec);
    Step Outcome(int result, ErrorCode& ec);

    template <class Buffer, class Buffers>
    static Buffer First(const Buffers& buffers) {
        for (auto it = boost::asio::buffer_sequence_begin(buffers); it != boost::asio::buffer_sequence_end(buffers); ++it)
            if (Buffer(*it).size() > 0) return Buffer(*it);
        return Buffer();
    }

    // Calls the handler: through the executor when still inside the call that started the operation.
    template <class Handler>
    void Finish(Handler handler, ErrorCode ec, size_t n, bool initiating) {
        if (!initiating) return handler(ec, n);
        boost::asio::post(socket_.get_executor(), [handler = std::move(handler), ec, n]() mutable { handler(ec, n); });
    }

    template <class Handler, class Retry>
    void Await(Step step, Handler handler, Retry retry) {
        socket_.async_wait(step == Step::WantRead ? Socket::wait_read : Socket::wait_write,
                           [handler = std::move(handler), retry](ErrorCode ec) mutable {
                               if (ec) return handler(ec, 0);
                               retry(std::move(handler));
                           });
    }

    template <class Handler>
    void Handshake(Handler handler) {
        ErrorCode ec;
        const Step step = HandshakeStep(ec);
        if (step == Step::Done || step == Step::Failed) return handler(ec);
        socket_.async_wait(step == Step::WantRead ? Socket::wait_read : Socket::wait_write,
                           [this, handler = std::move(handler)](ErrorCode e) mutable {
                               if (e) return handler(e);
                               Handshake(std::move(handler));
                           });
    }

    template <class Handler>
    void Read(Handler handler, boost::asio::mutable_buffer buffer, bool initiating) {
        size_t n = 0;
        ErrorCode ec;
        const Step step = ReadStep(buffer, n, ec);
        if (step == Step::Done || step == Step::Failed) return Finish(std::move(handler), ec, n, initiating);
        Await(step, std::move(handler), [this, buffer](auto h) { this->Read(std::move(h), buffer, false); });
    }

    template <class Handler>
    void Write(Handler handler, boost::asio::const_buffer buffer, bool initiating) {
        size_t n = 0;
        ErrorCode ec;
        const Step step = WriteStep(buffer, n, ec);
        if (step == Step::Done || step == Step::Failed) return Finish(std::move(handler), ec, n, initiating);
        Await(step, std::move(handler), [this, buffer](auto h) { this->Write(std::move(h), buffer, false); });
    }

    Socket socket_;
    SSL_CTX* const context_;
    SSL* ssl_ = nullptr;
};

// Sets the context up for TlsSocket (buffers released between records, partial writes, cheap
// key exchange groups).
void PrepareTlsContext(SSL_CTX* context);

}  // namespace leaderboard
