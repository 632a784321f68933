/*
 * Builds the common answers and the log line, and compares header names without regard to ASCII
 * case.
 */
#include "server/http_message.h"

#include <unistd.h>

#include "server/responses.h"

namespace leaderboard {

namespace {
// Only A to Z change, whatever the locale; bytes above 0x7F stay as they are.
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
    // An absent header and an empty one look the same to the caller.
    return {};
}

std::string Printable(const std::string& text) {
    std::string out = text.substr(0, 200);
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20; the
    // cast keeps UTF-8 text intact.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

std::string AccessLogLine(const HttpRequest& request, int status, uint64_t bodyBytes) {
    return request.remoteAddress + " \"" + Printable(request.method) + " " + Printable(request.path) + "\" " +
           std::to_string(status) + " " + std::to_string(bodyBytes);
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
