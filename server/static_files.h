#pragma once
// The web build of the game served as static files under /play/ from one folder (--web-root):
// content types the browser insists on (application/wasm and friends), precompressed ".br" and
// ".gz" siblings chosen by the client's weights (q-values), one byte range (206, If-Range) so
// that a download cut off goes on where it stopped, and cache headers that let a new release
// replace an old one at once: the page, the manifest and the service worker are always
// revalidated, files with a content hash in their name are kept for a year, everything else
// is revalidated by its ETag. Nothing outside the folder, no hidden files, no listings, and
// nothing but regular files (a FIFO is never opened). Serve waits on the disk: call it off the
// network threads (HttpServer::RunOnFileThreads); the transport reads the file the same way.
#include <optional>
#include <string>

#include "server/http_message.h"

namespace leaderboard {

class StaticFiles {
public:
    // `root` must be a folder (checked by Open).
    static std::optional<StaticFiles> Open(const std::string& root, std::string& error);

    // True for the paths this serves: "/play" and everything under "/play/".
    static bool Covers(const std::string& path);
    HttpResponse Serve(const HttpRequest& request) const;

    // Whether the request's Accept-Encoding takes `coding` ("gzip").
    static bool Accepts(const HttpRequest& request, const std::string& coding);

    // Exposed for tests.
    static std::string ContentType(const std::string& fileName);
    static std::string CacheControl(const std::string& fileName);

private:
    explicit StaticFiles(std::string root) : root_(std::move(root)) {}
    std::string root_;  // canonical, no trailing separator
};

}  // namespace leaderboard
