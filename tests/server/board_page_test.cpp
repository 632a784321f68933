// The human board page, rendered by a real browser (headless Chromium): stored names show as
// text and never become markup.
#include <httplib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "tests/server/server_process.h"
#include "tests/support/test_support.h"

namespace {

const char* kChromium = "/usr/bin/chromium";

// Runs Chromium on `url` and returns the DOM it built.
std::string DumpDom(const std::string& url) {
    // A new profile for each run keeps settings, caches and locks of another Chromium out of the
    // result.
    const std::string profile = testing_support::MakeTempDir("chromium-profile");
    std::string command = std::string(kChromium) +
                          " --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking"
                          " --disable-component-update --disable-sync --user-data-dir=" + profile;
    if (geteuid() == 0) command += " --no-sandbox";  // Chromium's sandbox cannot run as root
    // The shell sees the address inside single quotes, so it must not contain one itself.
    // Chromium's messages are discarded and only the DOM reaches the pipe.
    command += " --dump-dom '" + url + "' 2>/dev/null";
    std::string dom;
    // When the command cannot be started the result stays empty, and the caller's search for the
    // table then fails.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) dom.append(buffer, n);
        pclose(pipe);
    }
    std::error_code ignored;
    // The overload with an error code does not throw, so files that cannot be removed do not fail
    // the test.
    std::filesystem::remove_all(profile, ignored);
    return dom;
}

TEST(BoardPage, BrowserShowsHostileNamesAsTextOnly) {
    if (access(kChromium, X_OK) != 0) GTEST_SKIP() << "no Chromium at " << kChromium;
    const std::string db = "sqlite:" + testing_support::MakeTempDir("board-db") + "/lb.sqlite3";
    server_testing::ServerProcess server({"--db", db, "--season", "7"});
    ASSERT_TRUE(server.started()) << server.Output();
    httplib::Client client(server.origin());
    // The names try an element with an attribute, a script, and a quote and bracket that would
    // close an attribute. The last also holds a ready-made &amp;, which must show as those five
    // characters and not as a single &.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"mid00000000000000000000000000000001", "<img src=x id=pwn>"},
        {"mid00000000000000000000000000000002", "<script>x</script>"},
        {"mid00000000000000000000000000000003", "\"><b id=bold>&amp;"},
    };
    for (const auto& [mid, name] : entries) {
        const auto r = client.Post("/wp-json/leaderboard/v1/add", httplib::Params{{"match_id", mid}, {"username", name}, {"score", "5"}});
        ASSERT_TRUE(r);
        ASSERT_NE(r->body.find("\"error\":false"), std::string::npos) << r->body;
    }
    const std::string dom = DumpDom(server.origin() + "/wp-json/leaderboard/v1/board");
    ASSERT_NE(dom.find("<table id=\"board\">"), std::string::npos) << dom;
    EXPECT_NE(dom.find("season 7"), std::string::npos);
    // The browser serialises text nodes with < > & escaped: each name is text inside its cell.
    EXPECT_NE(dom.find("<td class=\"username\">&lt;img src=x id=pwn&gt;</td>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("<td class=\"username\">&lt;script&gt;x&lt;/script&gt;</td>"), std::string::npos) << dom;
    // The stored &amp; is text, so its & is escaped once more and reads &amp;amp; in the dump. The
    // quote stays bare because serialising a text node does not escape it.
    EXPECT_NE(dom.find("<td class=\"username\">\"&gt;&lt;b id=bold&gt;&amp;amp;</td>"), std::string::npos) << dom;
    // A real attribute would be serialised with quotes, as id="pwn", while the name's own text
    // reads id=pwn. The search therefore finds markup only and not the harmless text.
    for (const char* injected : {"<img", "<script", "id=\"pwn\"", "<b ", "id=\"bold\""})
        EXPECT_EQ(dom.find(injected), std::string::npos) << injected;
    // All three scores are 5, yet only the top row may be placed 1.: the first row of all must
    // also be the last one with that number.
    EXPECT_EQ(dom.find("<tr><td class=\"place\">"), dom.rfind("<tr><td class=\"place\">1.</td>"));  // first row
}

}  // namespace
