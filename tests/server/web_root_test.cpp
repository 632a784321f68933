// The game's web build served by the leaderboard server under /play/ (--web-root).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "server/static_files.h"
#include "tests/support/test_support.h"
#include "tests/server/raw_http.h"
#include "tests/server/server_process.h"

using server_testing::RawExchange;
using server_testing::RawResponse;
using server_testing::RunServerToExit;
using server_testing::ServerProcess;

namespace {

// The stream is a temporary, so the file is flushed and closed when the statement ends and the
// server can read it whole as soon as this returns.
void Write(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Each test gets its own folder tree and its own server process, so a test may add or replace
// files under the root while the server runs.
class WebRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string top = testing_support::MakeTempDir("web-root");
        root_ = top + "/web";
        // Lies beside the web root, not in it. Its content is the word the last fixture test looks
        // for in replies, to prove that nothing from here was sent.
        Write(top + "/secret.txt", "outside");
        Write(root_ + "/index.html", "<!DOCTYPE html><title>Arcwyn</title>");
        // The plain and the "compressed" copies hold different readable texts, not real gzip or
        // brotli data, so the body of a reply tells which file was sent.
        Write(root_ + "/arcwyn.js", "plain js");
        Write(root_ + "/arcwyn.js.gz", "gzip js");
        Write(root_ + "/arcwyn.wasm", std::string(300000, 'w'));  // larger than one write
        Write(root_ + "/arcwyn.wasm.br", "brotli wasm");
        Write(root_ + "/arcwyn.wasm.gz", "gzip wasm");
        Write(root_ + "/arcwyn.data", "data");
        Write(root_ + "/manifest.webmanifest", "{\"name\":\"Arcwyn\"}");
        Write(root_ + "/service-worker.js", "self.addEventListener('fetch', () => {});");
        Write(root_ + "/icons/icon-192.png", "\x89PNG");
        Write(root_ + "/build.json", "{}");
        // The hash in the name earns this file the year-long immutable cache rule; files with
        // plain names must be revalidated, since their content can change under the same name.
        Write(root_ + "/arcwyn.0123abcd.js", "hashed");
        Write(root_ + "/.hidden", "hidden");
        Write(root_ + "/sub/index.html", "sub page");
        std::filesystem::create_directories(root_ + "/empty");
        // One link leads out of the root and must be answered with 404; the other stays inside it
        // and is served like a plain file.
        std::filesystem::create_symlink(top + "/secret.txt", root_ + "/escape.txt");
        std::filesystem::create_symlink(root_ + "/arcwyn.data", root_ + "/inside.data");
        server_ = std::make_unique<ServerProcess>(std::vector<std::string>{
            "--db", "sqlite:" + top + "/lb.sqlite3", "--web-root", root_});
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // server without checking it again.
        ASSERT_TRUE(server_->started()) << server_->Output();
    }

    // The request is put together by hand so that the path reaches the server exactly as given,
    // with its dots, escapes and backslashes. Each extra header must bring its own line end,
    // because the blank line that closes the request follows directly.
    RawResponse Fetch(const std::string& path, const std::string& extraHeaders = "", const std::string& method = "GET") {
        return RawExchange(server_->port(), method + " " + path + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n" +
                                                extraHeaders + "\r\n");
    }

    std::string root_;
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(WebRootTest, EachKindOfFileGetsItsTypeAndCacheRule) {
    struct Case { std::string path, type, cache, body; };
    for (const Case& c : std::vector<Case>{
             {"/play/", "text/html; charset=utf-8", "no-cache", "<!DOCTYPE html><title>Arcwyn</title>"},
             {"/play/index.html", "text/html; charset=utf-8", "no-cache", "<!DOCTYPE html><title>Arcwyn</title>"},
             {"/play/arcwyn.js", "text/javascript; charset=utf-8", "no-cache", "plain js"},
             {"/play/arcwyn.wasm", "application/wasm", "no-cache", std::string(300000, 'w')},
             {"/play/arcwyn.data", "application/octet-stream", "no-cache", "data"},
             {"/play/manifest.webmanifest", "application/manifest+json", "no-cache", "{\"name\":\"Arcwyn\"}"},
             {"/play/service-worker.js", "text/javascript; charset=utf-8", "no-cache",
              "self.addEventListener('fetch', () => {});"},
             {"/play/icons/icon-192.png", "image/png", "no-cache", "\x89PNG"},
             {"/play/build.json", "application/json", "no-cache", "{}"},
             {"/play/arcwyn.0123abcd.js", "text/javascript; charset=utf-8", "public, max-age=31536000, immutable", "hashed"},
             {"/play/sub/", "text/html; charset=utf-8", "no-cache", "sub page"},
             {"/play/inside.data", "application/octet-stream", "no-cache", "data"},
         }) {
        const RawResponse r = Fetch(c.path);
        EXPECT_EQ(r.status, 200) << c.path;
        EXPECT_EQ(r.Header("content-type"), c.type) << c.path;
        EXPECT_EQ(r.Header("cache-control"), c.cache) << c.path;
        // No Accept-Encoding was sent, so the plain file must come even where .gz and .br copies
        // lie beside it.
        EXPECT_EQ(r.headers.count("content-encoding"), 0u) << c.path;
        EXPECT_EQ(r.Header("x-content-type-options"), "nosniff") << c.path;
        EXPECT_EQ(r.body, c.body) << c.path;
    }
    // HEAD must announce the length a GET would send, 300000 bytes, but send no body.
    const RawResponse head = Fetch("/play/arcwyn.wasm", "", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.Header("content-length"), "300000");
    EXPECT_EQ(head.body, "");
}

TEST_F(WebRootTest, PrecompressedFilesWhenTheClientAcceptsThem) {
    struct Case { std::string path, acceptEncoding, encoding, body; };
    // A coding without a weight counts as 1, so "br;q=0.5, gzip" gives gzip and "gzip;q=0.5,
    // identity" gives the plain file. Equal weights go to br. A star covers the codings not named:
    // in "*;q=0.1, gzip;q=0.2" br gets 0.1 and loses. A weight of 0 refuses a coding, and a
    // malformed or too large weight does not make it acceptable.
    for (const Case& c : std::vector<Case>{
             {"/play/arcwyn.wasm", "gzip, deflate, br", "br", "brotli wasm"},
             {"/play/arcwyn.wasm", "gzip", "gzip", "gzip wasm"},
             {"/play/arcwyn.wasm", "br;q=0, gzip;q=0.5", "gzip", "gzip wasm"},
             {"/play/arcwyn.wasm", "*", "br", "brotli wasm"},
             {"/play/arcwyn.wasm", "identity", "", std::string(300000, 'w')},
             // The client's weights decide, not our liking for br.
             {"/play/arcwyn.wasm", "br;q=0.5, gzip", "gzip", "gzip wasm"},
             {"/play/arcwyn.wasm", "gzip;q=0.8, br;q=0.9", "br", "brotli wasm"},
             {"/play/arcwyn.wasm", "gzip;q=0.5, br;q=0.5", "br", "brotli wasm"},
             {"/play/arcwyn.wasm", "gzip;q=0.5, identity", "", std::string(300000, 'w')},
             {"/play/arcwyn.wasm", "*;q=0.1, gzip;q=0.2", "gzip", "gzip wasm"},
             {"/play/arcwyn.wasm", "br;q=0.000, gzip;Q=1.0", "gzip", "gzip wasm"},
             {"/play/arcwyn.wasm", "br;q=2, gzip;q=abc, *;q=0", "", std::string(300000, 'w')},
             {"/play/arcwyn.js", "br, gzip", "gzip", "gzip js"},  // no .br beside it
             {"/play/arcwyn.data", "br, gzip", "", "data"},
         }) {
        const RawResponse r = Fetch(c.path, "Accept-Encoding: " + c.acceptEncoding + "\r\n");
        EXPECT_EQ(r.status, 200) << c.path << " " << c.acceptEncoding;
        EXPECT_EQ(r.Header("content-encoding"), c.encoding)
            << c.path << " " << c.acceptEncoding;
        // Expected on the plain answers too: without it a shared cache could store one form and
        // hand it to a client that asked for another.
        EXPECT_EQ(r.Header("vary"), "Accept-Encoding");
        EXPECT_EQ(r.body, c.body) << c.path << " " << c.acceptEncoding;
        // the type is the original file's, whatever the encoding
        EXPECT_EQ(r.Header("content-type"), leaderboard::StaticFiles::ContentType(c.path));
    }
}

TEST_F(WebRootTest, ANewReleaseIsSeenAtOnceAndAnUnchangedFileIsRevalidated) {
    const RawResponse first = Fetch("/play/arcwyn.data");
    // at() throws when the tag is missing, so an absent tag cannot pass for an empty one.
    const std::string etag = first.headers.at("etag");
    EXPECT_EQ(Fetch("/play/arcwyn.data", "If-None-Match: " + etag + "\r\n").status, 304);
    // A release replaces the file (as a deploy does, by renaming a new one over it).
    Write(root_ + "/arcwyn.data.new", "new data!");
    // The rename swaps the file in one step, so the running server finds either the old file or
    // the new one, never a half-written one. It is not told of the change and must notice it on
    // the next request.
    std::filesystem::rename(root_ + "/arcwyn.data.new", root_ + "/arcwyn.data");
    const RawResponse after = Fetch("/play/arcwyn.data", "If-None-Match: " + etag + "\r\n");
    EXPECT_EQ(after.status, 200);
    EXPECT_EQ(after.body, "new data!");
    EXPECT_NE(after.headers.at("etag"), etag);
    // The compressed form has a tag of its own.
    EXPECT_NE(Fetch("/play/arcwyn.wasm", "Accept-Encoding: br\r\n").headers.at("etag"),
              Fetch("/play/arcwyn.wasm").headers.at("etag"));
}

// A phone whose download of the 4 MB .data broke off asks for the rest, and gets it only while
// the file is still the one it began.
TEST_F(WebRootTest, AnInterruptedDownloadGoesOnWhereItStopped) {
    const std::string data(4500000, 'x');
    std::string distinct = data;
    // A letter that depends on its position replaces every 997th byte (a at 0, j at 997), so a
    // range that starts at the wrong offset does not compare equal as it would in a run of the
    // same letter.
    for (size_t i = 0; i < distinct.size(); i += 997) distinct[i] = static_cast<char>('a' + i % 26);
    Write(root_ + "/big.data", distinct);
    const RawResponse whole = Fetch("/play/big.data");
    ASSERT_EQ(whole.status, 200);
    EXPECT_EQ(whole.Header("accept-ranges"), "bytes");
    const std::string etag = whole.Header("etag");
    const size_t cut = 1234567;
    // If-Range makes the range conditional: the rest is sent only while the tag still matches,
    // otherwise the client would join the halves of two different files.
    const RawResponse rest = Fetch("/play/big.data", "Range: bytes=" + std::to_string(cut) + "-\r\nIf-Range: " + etag + "\r\n");
    EXPECT_EQ(rest.status, 206);
    EXPECT_EQ(rest.Header("content-range"), "bytes 1234567-4499999/4500000");
    EXPECT_EQ(distinct.substr(0, cut) + rest.body, distinct) << "the two parts make the file";
    struct Case { std::string range, ifRange; int status; std::string contentRange, body; };
    // Both ends of a range are inclusive, so 0-9 is ten bytes. A suffix of 5 starts at 4500000 - 5
    // = 4499995, and an end past the file is cut back to 4499999. A start equal to the size has no
    // byte to give and is answered with 416, while a range that is malformed or in another unit is
    // ignored and the whole file sent.
    for (const Case& c : std::vector<Case>{
             {"bytes=0-9", "", 206, "bytes 0-9/4500000", distinct.substr(0, 10)},
             {"bytes=-5", "", 206, "bytes 4499995-4499999/4500000", distinct.substr(4499995)},
             {"bytes=4499990-99999999", "", 206, "bytes 4499990-4499999/4500000", distinct.substr(4499990)},
             {"bytes=4500000-", "", 416, "bytes */4500000", ""},
             {"bytes=0-9", "\"an-old-release\"", 200, "", distinct},    // the file changed: all of it
             {"bytes=0-9, 20-29", "", 200, "", distinct},               // several ranges: all of it
             {"bytes=9-0", "", 200, "", distinct},                      // malformed: all of it
             {"items=0-9", "", 200, "", distinct},
         }) {
        const RawResponse r = Fetch("/play/big.data", "Range: " + c.range + "\r\n" +
                                                          (c.ifRange.empty() ? "" : "If-Range: " + c.ifRange + "\r\n"));
        EXPECT_EQ(r.status, c.status) << c.range << " " << c.ifRange;
        EXPECT_EQ(r.Header("content-range"), c.contentRange) << c.range;
        if (c.status != 416) {
            // EXPECT_TRUE on the comparison keeps a failure from printing megabytes of body; the
            // sizes are printed instead.
            EXPECT_TRUE(r.body == c.body) << c.range << ": " << r.body.size() << " bytes";
        }
    }
    // A range of the compressed form is a range of what is sent.
    const RawResponse br = Fetch("/play/arcwyn.wasm", "Accept-Encoding: br\r\nRange: bytes=2-6\r\n");
    // Bytes 2 to 6 of "brotli wasm" are "otli ", so the offsets count in the compressed copy and
    // not in the 300000 bytes of the original.
    EXPECT_EQ(br.status, 206);
    EXPECT_EQ(br.Header("content-encoding"), "br");
    EXPECT_EQ(br.body, "otli ");
}

TEST_F(WebRootTest, NothingOutsideTheFolderNoHiddenFilesNoListings) {
    // The ways out are tried plain, percent-encoded, with backslashes and through a link; the
    // hidden file is also asked for with its dot encoded, so the rule has to hold after decoding.
    // A second slash must not turn the rest into an absolute path, and an encoded null must not
    // cut the name short.
    for (const char* path : {"/play/../secret.txt", "/play/%2e%2e/secret.txt", "/play/sub/..%2f..%2fsecret.txt",
                                   "/play/escape.txt", "/play/.hidden", "/play/%2ehidden", "/play/empty/",
                                   "/play/empty", "/play/missing.js", "/play//etc/passwd", "/play/%00index.html",
                                   "/play/sub\\..\\..\\secret.txt"}) {
        const RawResponse r = Fetch(path);
        EXPECT_EQ(r.status, 404) << path;
        EXPECT_EQ(r.body.find("outside"), std::string::npos) << path;
        // Since the word is also in the requested path, this fails as well if the error page
        // repeats the path.
        EXPECT_EQ(r.body.find("hidden"), std::string::npos) << path;
    }
    // Without the final slash a browser would resolve the page's relative links against the site's
    // top, so the bare name is redirected and not served.
    const RawResponse bare = Fetch("/play");
    EXPECT_EQ(bare.status, 301);
    EXPECT_EQ(bare.Header("location"), "/play/");
    const RawResponse top = Fetch("/");
    EXPECT_EQ(top.status, 302);
    EXPECT_EQ(top.Header("location"), "/play/");
    // The zero length tells the server that no body follows. A 405 has to name the methods that
    // are allowed.
    const RawResponse post = Fetch("/play/index.html", "Content-Length: 0\r\n", "POST");
    EXPECT_EQ(post.status, 405);
    EXPECT_EQ(post.Header("allow"), "GET, HEAD");
    // The leaderboard goes on beside it.
    EXPECT_EQ(Fetch("/wp-json/leaderboard/v1/get").status, 200);
}

TEST(WebRootStart, AWebRootThatIsNoFolderStopsTheStart) {
    const std::string top = testing_support::MakeTempDir("web-root-bad");
    Write(top + "/file", "x");
    // A missing path and a plain file are refused alike: the process ends with status 2 and names
    // the path, and does not go on without the game.
    for (const std::string& root : {top + "/missing", top + "/file"}) {
        std::string out;
        EXPECT_EQ(RunServerToExit({"--db", "sqlite:" + top + "/lb.sqlite3", "--web-root", root}, out), 2);
        EXPECT_NE(out.find("cannot serve the web root " + root + ": not a folder"), std::string::npos) << out;
    }
}

}  // namespace
