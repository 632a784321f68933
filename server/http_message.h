#pragma once
// One HTTP request and its answer as the leaderboard's handlers see them, apart from the
// library that reads and writes the wire.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace leaderboard {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;         // "GET", "POST", ... (HEAD arrives as HEAD)
    std::string path;           // percent-decoded, without the query
    HeaderList headers;         // in arrival order, names as sent
    std::string body;
    std::string remoteAddress;  // the peer's address (or the proxy's client address, when trusted)

    // The first header of that name (case-insensitive), or "".
    std::string Header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    HeaderList headers;  // besides Content-Type and Content-Length
    // When set, the body is this file's content (read by the transport, `fileSize` bytes).
    std::string filePath;
    uint64_t fileSize = 0;

    uint64_t BodySize() const { return filePath.empty() ? body.size() : fileSize; }
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Common answers.
HttpResponse JsonMessage(int status, bool error, const std::string& message);
HttpResponse PlainText(int status, const std::string& text);

}  // namespace leaderboard
