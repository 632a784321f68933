#include "server/http_message.h"

#include <unistd.h>

#include "server/responses.h"

namespace leaderboard {

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

OpenFile::~OpenFile() {
    if (fd_ >= 0) close(fd_);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [n, v] : headers)
        if (EqualsIgnoringCase(n, name)) return v;
    return {};
}

HttpResponse JsonMessage(int status, bool error, const std::string& message) {
    HttpResponse res;
    res.status = status;
    res.contentType = "application/json; charset=utf-8";
    res.body = MessageJson(error, message);
    return res;
}

HttpResponse PlainText(int status, const std::string& text) {
    HttpResponse res;
    res.status = status;
    res.contentType = "text/plain; charset=utf-8";
    res.body = text;
    return res;
}

}  // namespace leaderboard
