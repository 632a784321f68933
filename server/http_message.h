#pragma once
// One HTTP request and its answer as the leaderboard's handlers see them, apart from the
// library that reads and writes the wire.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace leaderboard {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;         // "GET", "POST", ... (HEAD arrives as HEAD)
    std::string path;           // percent-decoded, without the query
    std::string query;          // what follows the '?', as sent
    HeaderList headers;         // in arrival order, names as sent
    std::string body;
    std::string remoteAddress;  // the peer's address (or the proxy's client address, when trusted)

    // The first header of that name (case-insensitive), or "".
    std::string Header(std::string_view name) const;
};

// An open file handed to the transport to send; closed with the last reference. Being open
// already, it is the file that was checked, even if a new release replaces it meanwhile.
class OpenFile {
public:
    OpenFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }
    uint64_t size() const { return size_; }

private:
    int fd_;
    uint64_t size_;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    HeaderList headers;  // besides Content-Type and Content-Length
    // When set, the body is `fileLength` bytes of this file from `fileOffset` instead of `body`.
    std::shared_ptr<const OpenFile> file;
    uint64_t fileOffset = 0, fileLength = 0;

    // The whole file as the body.
    void SendFile(std::shared_ptr<const OpenFile> whole) {
        fileOffset = 0;
        fileLength = whole->size();
        file = std::move(whole);
    }
    uint64_t BodySize() const { return file ? fileLength : body.size(); }
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Request paths come from the network: a copy fit for one log line (control bytes replaced,
// at most 200 bytes).
std::string Printable(const std::string& text);

// "ADDRESS \"METHOD PATH\" STATUS BYTES"
std::string AccessLogLine(const HttpRequest& request, int status, uint64_t bodyBytes);

// Common answers.
HttpResponse JsonMessage(int status, bool error, const std::string& message);
HttpResponse PlainText(int status, const std::string& text);

}  // namespace leaderboard
