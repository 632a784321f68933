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

// With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole string is returned.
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
        // The part before the first dot is never tested, nor is the one after the last. In
        // "game.3f9a2c1d.wasm" the second part runs from 5 to 13, which is 8 digits and enough.
        if (start > 0 && dot - start >= 8) {
            bool hex = true;
            for (size_t i = start; i < dot && hex; ++i) hex = std::isxdigit(static_cast<unsigned char>(name[i])) != 0;
            if (hex) return true;
        }
        start = dot + 1;
    }
}

// A weight as the standards write it: "0" to "1" with up to three decimals; -1 when malformed.
double Weight(const std::string& text) {
    if (text.empty() || text.size() > 5 || (text[0] != '0' && text[0] != '1')) return -1;
    if (text.size() == 1) return text[0] - '0';
    if (text[1] != '.' || text.size() == 2) return -1;
    double value = text[0] - '0', scale = 0.1;
    for (size_t i = 2; i < text.size(); ++i, scale /= 10) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value += (text[i] - '0') * scale;
    }
    return value <= 1.0 ? value : -1;
}

// Each coding the client names, with its weight (q=0 means "not this one"); a malformed item is dropped.
std::map<std::string, double> AcceptedCodings(const std::string& header) {
    std::map<std::string, double> codings;
    size_t start = 0;
    while (start <= header.size()) {
        size_t end = header.find(',', start);
        if (end == std::string::npos) end = header.size();
        const std::string item = header.substr(start, end - start);
        start = end + 1;
        const size_t semicolon = item.find(';');
        const std::string coding = Lowercase(Trim(item.substr(0, semicolon)));
        double q = 1.0;
        if (semicolon != std::string::npos) {
            const std::string param = Lowercase(Trim(item.substr(semicolon + 1)));
            const size_t equals = param.find('=');
            if (equals == std::string::npos || Trim(param.substr(0, equals)) != "q") continue;
            q = Weight(Trim(param.substr(equals + 1)));
            if (q < 0) continue;
        }
        if (!coding.empty()) codings[coding] = q;
    }
    return codings;
}

// The client's weight for `coding`: its own, else that of "*", else `unnamed`.
double WeightOf(const std::map<std::string, double>& codings, const std::string& coding, double unnamed) {
    if (const auto it = codings.find(coding); it != codings.end()) return it->second;
    if (const auto any = codings.find("*"); any != codings.end()) return any->second;
    return unnamed;
}

// One range of "bytes=A-B", "bytes=A-" or "bytes=-N" over a file of `size` bytes.
struct ByteRange {
    enum class Kind { Whole, Part, Unsatisfiable } kind = Kind::Whole;
    uint64_t first = 0, length = 0;
};

bool ParseNumber(const std::string& text, uint64_t& out) {
    if (text.empty() || text.size() > 19) return false;
    out = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

// Anything but one well-formed range (several ranges, other units, bad syntax) is answered whole.
ByteRange RangeOf(const std::string& header, uint64_t size) {
    ByteRange range;
    const std::string text = Trim(header);
    if (text.size() < 7 || Lowercase(text.substr(0, 6)) != "bytes=") return range;
    const std::string spec = Trim(text.substr(6));
    const size_t dash = spec.find('-');
    if (dash == std::string::npos || spec.find(',') != std::string::npos) return range;
    const std::string from = Trim(spec.substr(0, dash)), to = Trim(spec.substr(dash + 1));
    uint64_t a = 0, b = 0;
    if (from.empty()) {  // the last N bytes
        if (!ParseNumber(to, b)) return range;
        if (b == 0 || size == 0) return {ByteRange::Kind::Unsatisfiable};
        const uint64_t n = std::min(b, size);
        return {ByteRange::Kind::Part, size - n, n};
    }
    if (!ParseNumber(from, a) || (!to.empty() && (!ParseNumber(to, b) || b < a))) return range;
    if (a >= size) return {ByteRange::Kind::Unsatisfiable};
    const uint64_t last = to.empty() ? size - 1 : std::min(b, size - 1);
    return {ByteRange::Kind::Part, a, last - a + 1};
}

// Only plain names below the root: no empty, hidden, "." or ".." parts, no backslashes or NULs.
bool IsSafeRelativePath(const std::string& relative) {
    if (relative.find('\0') != std::string::npos || relative.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // The `<=` gives a trailing slash one more pass: for "a/" the last part starts at 2, the end
    // of the text, and is refused as empty. An empty path fails the same way.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        if (end == start || relative[start] == '.') return false;
        start = end + 1;
    }
    return true;
}

// An open file with the status read from its own descriptor, so the size and time in the ETag
// belong to the file being sent.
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
    // Serve appends "/" to the root before comparing. A root of "/" would become "//", which no
    // resolved path starts with.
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
    // Tested before the content hash, so a page named "index.3f9a2c1d.html" is still revalidated.
    if (extension == ".html" || extension == ".webmanifest" || IsServiceWorker(fileName)) return "no-cache";
    if (HasContentHash(fileName)) return "public, max-age=31536000, immutable";
    return "no-cache";
}

bool StaticFiles::Accepts(const HttpRequest& request, const std::string& coding) {
    return WeightOf(AcceptedCodings(request.Header("Accept-Encoding")), coding, 0.0) > 0;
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

    // Opens a regular file inside the root; symbolic links are followed only while they stay
    // inside. Its type is checked before it is opened, and it is opened without waiting, so
    // that a FIFO (or a device) is never opened at all, nor one swapped in meanwhile waited on.
    const auto open = [this](const std::string& path) -> std::optional<Found> {
        char resolved[PATH_MAX];
        if (!realpath(path.c_str(), resolved) || std::string(resolved).rfind(root_ + "/", 0) != 0) return std::nullopt;
        struct stat before {};
        if (lstat(resolved, &before) != 0 || !S_ISREG(before.st_mode)) return std::nullopt;
        const int fd = ::open(resolved, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) return std::nullopt;
        Found found;
        if (fstat(fd, &found.info) != 0 || !S_ISREG(found.info.st_mode) || found.info.st_ino != before.st_ino ||
            found.info.st_dev != before.st_dev) {
            close(fd);
            return std::nullopt;
        }
        found.file = std::make_shared<const OpenFile>(fd, static_cast<uint64_t>(found.info.st_size));
        return found;
    };

    const std::string path = root_ + "/" + relative;
    std::optional<Found> found = open(path);
    if (!found) return PlainText(404, "Not found.\n");
    // The encoding the client weighs highest, of those at hand; on equal weights the smaller
    // file (br before gzip before none). A client that names none gets the plain file; one that
    // names some but not the plain file gets it only as its last choice (it cannot refuse it
    // but by "identity;q=0" or "*;q=0", and then gets it all the same when nothing else is here).
    std::string encoding;
    const auto codings = AcceptedCodings(request.Header("Accept-Encoding"));
    double best = WeightOf(codings, "identity", 0.001);
    std::optional<Found> chosen;
    for (const auto& [coding, suffix] : std::vector<std::pair<std::string, std::string>>{{"gzip", ".gz"}, {"br", ".br"}}) {
        const double weight = WeightOf(codings, coding, 0.0);
        if (weight <= 0 || weight < best) continue;
        if (auto compressed = open(path + suffix)) {
            chosen = std::move(compressed);
            encoding = coding;
            best = weight;
        }
    }
    if (chosen) found = std::move(chosen);

    const auto& info = found->info;
    const std::string etag = "\"" + std::to_string(info.st_size) + "-" + std::to_string(info.st_mtim.tv_sec) + "." +
                             std::to_string(info.st_mtim.tv_nsec) + (encoding.empty() ? "" : "-" + encoding) + "\"";
    const bool serviceWorker = !request.Header("Service-Worker").empty();
    HttpResponse res;
    res.headers = {{"Cache-Control", serviceWorker ? "no-cache" : CacheControl(relative)},
                   {"ETag", etag},
                   {"Vary", "Accept-Encoding"},
                   {"Accept-Ranges", "bytes"},
                   {"X-Content-Type-Options", "nosniff"}};
    res.contentType = ContentType(relative);
    if (!encoding.empty()) res.headers.emplace_back("Content-Encoding", encoding);
    const std::string ifNoneMatch = request.Header("If-None-Match");
    if (!ifNoneMatch.empty() && (ifNoneMatch == "*" || ifNoneMatch.find(etag) != std::string::npos)) {
        res.status = 304;
        return res;
    }
    const uint64_t size = found->file->size();
    res.SendFile(std::move(found->file));
    // A download cut off goes on where it stopped: one range, while the file is the one it began
    // (If-Range holds its tag); anything else is answered whole.
    const std::string rangeHeader = request.Header("Range");
    const std::string ifRange = Trim(request.Header("If-Range"));
    if (rangeHeader.empty() || (!ifRange.empty() && ifRange != etag)) return res;
    const ByteRange range = RangeOf(rangeHeader, size);
    if (range.kind == ByteRange::Kind::Unsatisfiable) {
        HttpResponse refused = PlainText(416, "The range lies outside the file.\n");
        refused.headers = {{"Content-Range", "bytes */" + std::to_string(size)}, {"ETag", etag},
                           {"Accept-Ranges", "bytes"}};
        return refused;
    }
    if (range.kind == ByteRange::Kind::Part) {
        res.status = 206;
        res.fileOffset = range.first;
        res.fileLength = range.length;
        res.headers.emplace_back("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                      std::to_string(range.first + range.length - 1) + "/" +
                                                      std::to_string(size));
    }
    return res;
}

}  // namespace leaderboard
