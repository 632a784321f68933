/*
 * Checks how the server's command line becomes a ServerOptions value, without starting a server.
 * ParseOptions gets a list of arguments and returns either filled options or a message saying what
 * is wrong, and the tests look at both sides of that result. Limits are checked from a table that
 * covers default, parsing, refusal and help text together. The messages are compared word for
 * word, so rewording one means changing it here too. The last test makes sure that database
 * passwords do not show up in printed addresses or errors.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "server/options.h"

using namespace leaderboard;

TEST(ServerOptions, ReadsEveryFlagInBothSpellings) {
    // Mixes "--flag value" with "--flag=value" in one call, so that a value taken from the wrong
    // argument would shift everything after it. --quiet stands alone and takes no value.
    const auto parsed = ParseOptions({"--listen", "0.0.0.0:9000", "--db=sqlite:/tmp/x.db", "--season", "4",
                                      "--max-score=500", "--board-size", "10", "--base-path", "/lb/",
                                      "--tls-cert", "c.pem", "--tls-key", "k.pem", "--posts-per-minute", "0",
                                      "--threads", "3", "--max-body", "1024", "--quiet"});
    ASSERT_TRUE(parsed.options) << parsed.message;
    const ServerOptions& o = *parsed.options;
    EXPECT_EQ(o.host, "0.0.0.0");
    EXPECT_EQ(o.port, 9000);
    EXPECT_EQ(o.database, "sqlite:/tmp/x.db");
    EXPECT_EQ(o.season, 4);
    EXPECT_EQ(o.maxScore, 500);
    EXPECT_EQ(o.boardSize, 10);
    EXPECT_EQ(o.basePath, "/lb/");
    EXPECT_EQ(o.tlsCert, "c.pem");
    EXPECT_EQ(o.tlsKey, "k.pem");
    EXPECT_EQ(o.postsPerMinute, 0);
    EXPECT_EQ(o.threads, 3);
    EXPECT_EQ(o.maxBodyBytes, 1024u);
    EXPECT_TRUE(o.quiet);
    // The brackets keep the address's own colons apart from the one before the port, and they are
    // dropped from the stored host.
    const auto ipv6 = ParseOptions({"--listen", "[::1]:8787"});
    ASSERT_TRUE(ipv6.options);
    EXPECT_EQ(ipv6.options->host, "::1");
}

// A new limit needs one row here: flag, sample value, how to read the field, and default. The
// sample has to differ from the default, or a flag that is parsed but never stored would still
// pass.
TEST(ServerOptions, EveryLimitHasAFlagADefaultAndALineInHelp) {
    const ServerOptions defaults;
    // The fields have different integer types, so each reader converts to int64_t and one
    // comparison serves all rows.
    struct Case { std::string flag, value; std::function<int64_t(const ServerOptions&)> field; int64_t byDefault; };
    for (const Case& c : std::vector<Case>{
             {"--max-header-bytes", "4096", [](const ServerOptions& o) { return int64_t(o.maxHeaderBytes); }, 8192},
             {"--max-headers", "20", [](const ServerOptions& o) { return int64_t(o.maxHeaders); }, 64},
             {"--max-request-line", "512", [](const ServerOptions& o) { return int64_t(o.maxRequestLine); }, 2048},
             {"--header-timeout-ms", "250", [](const ServerOptions& o) { return int64_t(o.headerTimeoutMs); }, 10000},
             {"--request-timeout-ms", "500", [](const ServerOptions& o) { return int64_t(o.requestTimeoutMs); }, 15000},
             {"--idle-timeout-ms", "750", [](const ServerOptions& o) { return int64_t(o.idleTimeoutMs); }, 30000},
             {"--send-timeout-ms", "900", [](const ServerOptions& o) { return int64_t(o.sendTimeoutMs); }, 20000},
             {"--min-send-rate", "100", [](const ServerOptions& o) { return int64_t(o.minSendRate); }, 2048},
             {"--tls-handshake-timeout-ms", "400",
              [](const ServerOptions& o) { return int64_t(o.tlsHandshakeTimeoutMs); }, 5000},
             {"--max-connections", "10", [](const ServerOptions& o) { return int64_t(o.maxConnections); }, 20000},
             {"--ipv6-prefix", "48", [](const ServerOptions& o) { return int64_t(o.ipv6PrefixBits); }, 64},
             {"--max-connections-per-address", "3",
              [](const ServerOptions& o) { return int64_t(o.maxConnectionsPerAddress); }, 64},
             {"--max-queued", "7", [](const ServerOptions& o) { return int64_t(o.maxQueued); }, 512},
             {"--db-timeout-ms", "300", [](const ServerOptions& o) { return int64_t(o.dbTimeoutMs); }, 3000},
             {"--max-batch", "1", [](const ServerOptions& o) { return int64_t(o.maxBatch); }, 256},
             {"--shutdown-grace-ms", "0", [](const ServerOptions& o) { return int64_t(o.shutdownGraceMs); }, 10000},
             {"--max-body", "256", [](const ServerOptions& o) { return int64_t(o.maxBodyBytes); }, 4096},
         }) {
        EXPECT_EQ(c.field(defaults), c.byDefault) << c.flag;
        const auto parsed = ParseOptions({c.flag, c.value});
        ASSERT_TRUE(parsed.options) << parsed.message;
        EXPECT_EQ(c.field(*parsed.options), std::stoll(c.value)) << c.flag;
        // Every limit refuses a negative number, including those such as --shutdown-grace-ms that
        // accept 0.
        EXPECT_FALSE(ParseOptions({c.flag, "-1"}).options) << c.flag;
        // The spaces around the flag make the match exact. Without the last one, --max-connections
        // would be found inside --max-connections-per-address even if its own line were gone.
        EXPECT_NE(Usage().find("  " + c.flag + " "), std::string::npos) << c.flag << " is missing from --help";
    }
    // Proxies are kept in the one spelling the server compares peers in.
    const auto proxies = ParseOptions({"--trusted-proxy", "10.0.0.2,::1,::ffff:10.0.0.3,2001:DB8:0::7"});
    ASSERT_TRUE(proxies.options) << proxies.message;
    EXPECT_EQ(proxies.options->trustedProxies, (std::set<std::string>{"10.0.0.2", "::1", "10.0.0.3", "2001:db8::7"}));
    // An IPv6 address has 128 bits, so 0 and 129 are the nearest values outside the range on
    // either side.
    EXPECT_FALSE(ParseOptions({"--ipv6-prefix", "0"}).options);
    EXPECT_FALSE(ParseOptions({"--ipv6-prefix", "129"}).options);
    EXPECT_EQ(ParseOptions({"--trusted-proxy", "proxy.example.org"}).message,
              "bad value \"proxy.example.org\" for --trusted-proxy: expected comma-separated IP addresses");
}

TEST(ServerOptions, RefusesBadFlagsWithAClearMessage) {
    struct Case { std::vector<std::string> args; std::string message; };
    // Covers an unknown flag, a missing value, values of the wrong form, a port above 65535, and a
    // flag that is valid only together with its partner.
    for (const Case& c : std::vector<Case>{
             {{"--bogus"}, "unknown option --bogus (see --help)"},
             {{"--season"}, "--season needs a value: a whole number from 0"},
             {{"--season", "-1"}, "bad value \"-1\" for --season: expected a whole number from 0"},
             {{"--season", "two"}, "bad value \"two\" for --season: expected a whole number from 0"},
             {{"--listen", "8787"}, "bad value \"8787\" for --listen: expected ADDR:PORT, e.g. 127.0.0.1:8787"},
             {{"--listen", "127.0.0.1:70000"},
              "bad value \"127.0.0.1:70000\" for --listen: expected ADDR:PORT, e.g. 127.0.0.1:8787"},
             {{"--db", "mysql://x"}, "bad value \"mysql://x\" for --db: expected sqlite:PATH or postgresql://..."},
             {{"--base-path", "lb"}, "bad value \"lb\" for --base-path: expected a path that starts and ends with /"},
             {{"--tls-cert", "c.pem"}, "--tls-cert and --tls-key must be given together"}}) {
        const auto parsed = ParseOptions(c.args);
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.message, c.message);
    }
    // Asking for help is reported through its own field, not as an error message.
    EXPECT_TRUE(ParseOptions({"--help"}).help);
}

// A password can sit in the user part or in the query. Only the password itself is replaced; user,
// host and other parameters stay readable, and addresses without a password come back unchanged.
TEST(ServerOptions, DatabasePasswordsAreRedacted) {
    EXPECT_EQ(RedactDatabaseAddress("postgresql://arcwyn:s3cret@db:5432/lb"), "postgresql://arcwyn:***@db:5432/lb");
    EXPECT_EQ(RedactDatabaseAddress("postgresql://arcwyn@db/lb?password=s3cret&sslmode=require"),
              "postgresql://arcwyn@db/lb?password=***&sslmode=require");
    EXPECT_EQ(RedactDatabaseAddress("postgresql://db/lb"), "postgresql://db/lb");
    EXPECT_EQ(RedactDatabaseAddress("sqlite:/data/lb.sqlite3"), "sqlite:/data/lb.sqlite3");
    // The space breaks the scheme, so the address is refused. Messages for bad values quote them,
    // and this one must still leave the password out.
    const auto parsed = ParseOptions({"--db", "postgres ql://u:s3cret@x"});
    EXPECT_EQ(parsed.message.find("s3cret"), std::string::npos) << parsed.message;
}
