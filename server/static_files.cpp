#include "server/static_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace leaderboard {

namespace {

constexpr const char* kPrefix = "/play/";

std::string Lowercase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Trim(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

std::string Extension(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : Lowercase(fileName.substr(dot));
}

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool IsServiceWorker(const std::string& fileName) {
    const std::string name = Lowercase(BaseName(fileName));
    return name == "service-worker.js" || name == "sw.js";
}

// A name part of at least eight hexadecimal digits between dots ("game.3f9a2c1d.wasm") marks
// a file whose content never changes under that name.
bool HasContentHash(const std::string& fileName) {
    const std::string name = BaseName(fileName);
    size_t start = 0;
    while (true) {
        const size_t dot = name.find('.', start);
        if (dot == std::string::npos) return false;
        if (start > 0 && dot - start >= 8) {
            bool hex = true;
            for (size_t i = start; i < dot && hex; ++i) hex = std::isxdigit(static_cast<unsigned char>(name[i])) != 0;
            if (hex) return true;
        }
        start = dot + 1;
    }
}

// Each coding the client names, with its weight (q=0 means "not this one").
std::map<std::string, double> AcceptedCodings(const std::string& header) {
    std::map<std::string, double> codings;
    size_t start = 0;
    while (start <= header.size()) {
        size_t end = header.find(',', start);
        if (end == std::string::npos) end = header.size();
        const std::string item = header.substr(start, end - start);
        const size_t semicolon = item.find(';');
        const std::string coding = Lowercase(Trim(item.substr(0, semicolon)));
        double q = 1.0;
        if (semicolon != std::string::npos) {
            const std::string param = Trim(item.substr(semicolon + 1));
            if (param.rfind("q=", 0) == 0 || param.rfind("Q=", 0) == 0) q = std::strtod(param.c_str() + 2, nullptr);
        }
        if (!coding.empty()) codings[coding] = q;
        start = end + 1;
    }
    return codings;
}

bool Accepts(const std::map<std::string, double>& codings, const std::string& coding) {
    if (const auto it = codings.find(coding); it != codings.end()) return it->second > 0;
    if (const auto any = codings.find("*"); any != codings.end()) return any->second > 0;
    return false;
}

// Only plain names below the root: no empty, hidden, "." or ".." parts, no backslashes or NULs.
bool IsSafeRelativePath(const std::string& relative) {
    if (relative.find('\0') != std::string::npos || relative.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        if (end == start || relative[start] == '.') return false;
        start = end + 1;
    }
    return true;
}

struct Found {
    std::shared_ptr<const OpenFile> file;
    struct stat info {};
};

}  // namespace

std::optional<StaticFiles> StaticFiles::Open(const std::string& root, std::string& error) {
    char resolved[PATH_MAX];
    struct stat info {};
    if (!realpath(root.c_str(), resolved) || stat(resolved, &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "cannot serve the web root " + root + ": not a folder";
        return std::nullopt;
    }
    std::string canonical = resolved;
    if (canonical == "/") canonical.clear();
    return StaticFiles(canonical);
}

bool StaticFiles::Covers(const std::string& path) { return path == "/play" || path.rfind(kPrefix, 0) == 0; }

std::string StaticFiles::ContentType(const std::string& fileName) {
    static const std::map<std::string, std::string> types = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".webmanifest", "application/manifest+json"},
        {".json", "application/json"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".css", "text/css; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".ttf", "font/ttf"},
        {".woff2", "font/woff2"},
    };
    const auto it = types.find(Extension(fileName));
    return it == types.end() ? "application/octet-stream" : it->second;
}

std::string StaticFiles::CacheControl(const std::string& fileName) {
    const std::string extension = Extension(fileName);
    if (extension == ".html" || extension == ".webmanifest" || IsServiceWorker(fileName)) return "no-cache";
    if (HasContentHash(fileName)) return "public, max-age=31536000, immutable";
    return "no-cache";
}

bool StaticFiles::Accepts(const HttpRequest& request, const std::string& coding) {
    return leaderboard::Accepts(AcceptedCodings(request.Header("Accept-Encoding")), coding);
}

HttpResponse StaticFiles::Serve(const HttpRequest& request) const {
    if (request.method != "GET" && request.method != "HEAD") {
        HttpResponse res = PlainText(405, "Only GET and HEAD are served here.\n");
        res.headers.emplace_back("Allow", "GET, HEAD");
        return res;
    }
    if (request.path == "/play") {
        HttpResponse res = PlainText(301, "Moved to /play/.\n");
        res.headers.emplace_back("Location", kPrefix);
        return res;
    }
    std::string relative = request.path.substr(std::char_traits<char>::length(kPrefix));
    if (relative.empty() || relative.back() == '/') relative += "index.html";  // never a listing
    if (!IsSafeRelativePath(relative)) return PlainText(404, "Not found.\n");

    // Opens a regular file inside the root; symbolic links are followed only while they stay inside.
    const auto open = [this](const std::string& path) -> std::optional<Found> {
        char resolved[PATH_MAX];
        if (!realpath(path.c_str(), resolved) || std::string(resolved).rfind(root_ + "/", 0) != 0) return std::nullopt;
        const int fd = ::open(resolved, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return std::nullopt;
        Found found;
        if (fstat(fd, &found.info) != 0 || !S_ISREG(found.info.st_mode)) {
            close(fd);
            return std::nullopt;
        }
        found.file = std::make_shared<const OpenFile>(fd, static_cast<uint64_t>(found.info.st_size));
        return found;
    };

    const std::string path = root_ + "/" + relative;
    std::optional<Found> found = open(path);
    if (!found) return PlainText(404, "Not found.\n");
    std::string encoding;
    const auto codings = AcceptedCodings(request.Header("Accept-Encoding"));
    for (const auto& [coding, suffix] : std::vector<std::pair<std::string, std::string>>{{"br", ".br"}, {"gzip", ".gz"}}) {
        if (!leaderboard::Accepts(codings, coding)) continue;
        if (auto compressed = open(path + suffix)) {
            found = std::move(compressed);
            encoding = coding;
            break;
        }
    }

    const auto& info = found->info;
    const std::string etag = "\"" + std::to_string(info.st_size) + "-" + std::to_string(info.st_mtim.tv_sec) + "." +
                             std::to_string(info.st_mtim.tv_nsec) + (encoding.empty() ? "" : "-" + encoding) + "\"";
    const bool serviceWorker = !request.Header("Service-Worker").empty();
    HttpResponse res;
    res.headers = {{"Cache-Control", serviceWorker ? "no-cache" : CacheControl(relative)},
                   {"ETag", etag},
                   {"Vary", "Accept-Encoding"},
                   {"X-Content-Type-Options", "nosniff"}};
    res.contentType = ContentType(relative);
    if (!encoding.empty()) res.headers.emplace_back("Content-Encoding", encoding);
    const std::string ifNoneMatch = request.Header("If-None-Match");
    if (!ifNoneMatch.empty() && (ifNoneMatch == "*" || ifNoneMatch.find(etag) != std::string::npos)) {
        res.status = 304;
        return res;
    }
    res.file = std::move(found->file);
    return res;
}

}  // namespace leaderboard
