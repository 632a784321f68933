#include "server/tls_socket.h"

#include <openssl/err.h>

#include <cerrno>

#include <boost/asio/ssl/error.hpp>

namespace leaderboard {

namespace asio = boost::asio;

void PrepareTlsContext(SSL_CTX* context) {
    SSL_CTX_set_mode(context, SSL_MODE_RELEASE_BUFFERS | SSL_MODE_ENABLE_PARTIAL_WRITE |
                                  SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // Key exchange on the two groups every browser offers and OpenSSL computes fast, whatever
    // the system's defaults: a client that offers only P-384 or P-521 (a key share costing the
    // server some milliseconds each, a cheap flood) is asked for one of these instead.
    SSL_CTX_set1_groups_list(context, "X25519:P-256");
}

TlsSocket::TlsSocket(Socket socket, SSL_CTX* context) : socket_(std::move(socket)), context_(context) {
    ErrorCode ignored;
    socket_.native_non_blocking(true, ignored);  // OpenSSL reads and writes the socket itself
}

TlsSocket::~TlsSocket() {
    if (ssl_) SSL_free(ssl_);
}

bool TlsSocket::Begin() {
    ssl_ = SSL_new(context_);
    if (!ssl_ || SSL_set_fd(ssl_, socket_.native_handle()) != 1) return false;
    SSL_set_accept_state(ssl_);
    return true;
}

TlsSocket::Step TlsSocket::HandshakeStep(ErrorCode& ec) {
    ERR_clear_error();
    errno = 0;
    return Outcome(SSL_do_handshake(ssl_), ec);
}

TlsSocket::Step TlsSocket::ReadStep(asio::mutable_buffer buffer, size_t& n, ErrorCode& ec) {
    if (buffer.size() == 0) return Step::Done;
    ERR_clear_error();
    errno = 0;
    return Outcome(SSL_read_ex(ssl_, buffer.data(), buffer.size(), &n), ec);
}

TlsSocket::Step TlsSocket::WriteStep(asio::const_buffer buffer, size_t& n, ErrorCode& ec) {
    if (buffer.size() == 0) return Step::Done;
    ERR_clear_error();
    errno = 0;
    return Outcome(SSL_write_ex(ssl_, buffer.data(), buffer.size(), &n), ec);
}

TlsSocket::Step TlsSocket::Outcome(int result, ErrorCode& ec) {
    if (result == 1) return Step::Done;
    switch (SSL_get_error(ssl_, result)) {
        case SSL_ERROR_WANT_READ: return Step::WantRead;
        case SSL_ERROR_WANT_WRITE: return Step::WantWrite;
        case SSL_ERROR_ZERO_RETURN: ec = asio::error::eof; break;  // the client said goodbye
        case SSL_ERROR_SYSCALL:
            // Closed without a goodbye, or reset.
            ec = errno != 0 && errno != EPIPE ? ErrorCode(errno, asio::error::get_system_category())
                                              : ErrorCode(asio::ssl::error::stream_truncated);
            break;
        default: ec = ErrorCode(static_cast<int>(ERR_get_error()), asio::error::get_ssl_category()); break;
    }
    if (!ec) ec = asio::ssl::error::stream_truncated;
    return Step::Failed;
}

void TlsSocket::ShutdownQuietly() {
    if (!ssl_ || !SSL_is_init_finished(ssl_)) return;
    ERR_clear_error();
    SSL_shutdown(ssl_);
}

}  // namespace leaderboard
