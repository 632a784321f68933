/*
 * Turns the command line into a VerifierOptions, or into a message that says why not. A table maps
 * each option that takes a value to a setter, which checks the text and writes it into a local set
 * of options, and to a phrase for the error. Arguments are read left to right and the first bad
 * one ends the parse, so the caller gets options only when everything was accepted. The mode is
 * worked out last, from the file options given.
 */
#include "verifier/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace verifier {

namespace {

// The whole text must be a number: "20x" stops at the x and is refused, and empty text needs its
// own test because strtod leaves nothing over for it. NaN would slip past both range comparisons,
// hence isfinite. A refused value leaves out as it was.
bool ParseNumber(const std::string& text, double min, double max, double& out) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end || !std::isfinite(value) || value < min || value > max) return false;
    out = value;
    return true;
}

}  // namespace

// Defaults and formulas are written out by hand and have to follow options.h and judge_limits.h,
// such as 33554432 for 32 << 20. --judge and --data-dir, which start the replay child, are not
// listed.
std::string VerifierUsage() {
    return "usage: arcwyn-verifier [options]           judge the runs waiting in the leaderboard's database\n"
           "       arcwyn-verifier --check FILE [--match-id ID --username NAME --score N]\n"
           "                                           judge one recording on disk and print the verdict\n"
           "  --db sqlite:PATH       the server's SQLite file (default: leaderboard.sqlite3 in the data folder);\n"
           "                         one verifier serves a SQLite database\n"
           "  --db postgresql://...  the servers' PostgreSQL database; any number of verifiers share its queue\n"
           "  --once                 judge the runs waiting now, then stop\n"
           "  --poll-ms N            how often an idle verifier looks for new runs (default 500)\n"
           "  --name NAME            kept with each verdict (default: host name and process id)\n"
           "  --work-dir DIR         where each replay gets its throw-away data folder (default: a new\n"
           "                         folder under $TMPDIR, removed at exit)\n"
           "  --db-timeout-ms N      longest wait for the database (default 3000)\n"
           "  --quiet                no line per verdict\n"
           "limits of one run (every run is treated as hostile):\n"
           "  --max-run-seconds S    the longest fight judged; longer ones fail as too long (default 9000)\n"
           "  --min-speed X          the slowest replay accepted, in game seconds per CPU second: a run's\n"
           "                         CPU budget is 5 s plus its length over X (default 20); the wall-clock\n"
           "                         limit is 10 s plus twice that\n"
           "  --max-run-bytes N      the largest recording unpacked, as the server's (default 33554432)\n"
           "  --memory-mb N          the replay's address space (default 2048)\n";
}

ParsedVerifierOptions ParseVerifierOptions(const std::vector<std::string>& args) {
    VerifierOptions o;
    ParsedVerifierOptions result;
    using Setter = std::function<bool(const std::string&)>;
    // Setters keep a reference to their field, so they must not outlive it. Empty text is refused
    // here; --username has its own setter, which accepts an empty name.
    auto text = [](std::string& field) { return Setter([&field](const std::string& v) { field = v; return !v.empty(); }); };
    auto integer = [](auto& field, int64_t min, int64_t max) {
        return Setter([&field, min, max](const std::string& v) {
            int64_t n = 0;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // from_chars stops at the first character that does not fit, so "500ms" is caught by
            // the end test and a number beyond 64 bits by ec. The range test comes before the
            // cast, so the limits given for a field have to fit its type.
            if (ec != std::errc{} || end != v.data() + v.size() || n < min || n > max) return false;
            field = static_cast<std::remove_reference_t<decltype(field)>>(n);
            return true;
        });
    };
    auto number = [](double& field, double min, double max) {
        return Setter([&field, min, max](const std::string& v) { return ParseNumber(v, min, max, field); });
    };
    // The option counts mebibytes while the limit is in bytes, so it is read into this local, 2048
    // by default, and shifted back after the loop.
    int64_t memoryMb = static_cast<int64_t>(o.limits.memoryBytes >> 20);
    const std::map<std::string, std::pair<Setter, const char*>> flags = {
        {"--db", {[&o](const std::string& v) {
                      o.database = v;
                      // "sqlite:" is 7 characters long, so a longer text means that a path
                      // follows.
                      return (v.rfind("sqlite:", 0) == 0 && v.size() > 7) || v.rfind("postgresql://", 0) == 0 ||
                             v.rfind("postgres://", 0) == 0;
                  },
                  "sqlite:PATH or postgresql://..."}},
        {"--poll-ms", {integer(o.pollMs, 10, 3600000), "a number of milliseconds from 10"}},
        {"--name", {text(o.name), "a name"}},
        {"--work-dir", {text(o.workDir), "a folder"}},
        {"--db-timeout-ms", {integer(o.dbTimeoutMs, 10, 3600000), "a number of milliseconds from 10"}},
        {"--max-run-seconds", {number(o.limits.maxRunSeconds, 1, 1e6), "a number of seconds from 1 to 1000000"}},
        {"--min-speed", {number(o.limits.minSpeed, 0.1, 1e6), "a number from 0.1"}},
        {"--max-run-bytes", {integer(o.limits.maxRunBytes, 4096, int64_t{1} << 30), "a number of bytes from 4096 to 1073741824"}},
        {"--memory-mb", {integer(memoryMb, 64, 1 << 20), "a number of mebibytes from 64"}},
        {"--check", {text(o.checkFile), "a recording"}},
        {"--match-id", {text(o.matchId), "a match id"}},
        {"--username", {[&o](const std::string& v) { o.username = v; return true; }, "a name"}},
        {"--score", {integer(o.score, 0, INT32_MAX), "a whole number from 0"}},
        {"--judge", {text(o.judgeFile), "a recording"}},
        {"--data-dir", {text(o.dataDir), "a folder"}},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            result.help = true;
            result.message = VerifierUsage();
            return result;
        }
        // These two take no value, so they are handled before the table, whose entries use up the
        // next argument as well.
        if (name == "--once" || name == "--quiet") {
            (name == "--once" ? o.once : o.quiet) = true;
            continue;
        }
        const auto flag = flags.find(name);
        if (flag == flags.end()) {
            result.message = "unknown option " + name + " (see --help)";
            return result;
        }
        if (i + 1 >= args.size()) {
            result.message = name + " needs a value: " + flag->second.second;
            return result;
        }
        const std::string& value = args[++i];
        if (!flag->second.first(value)) {
            // A database address can carry a password, so the rejected text is not repeated.
            result.message = "bad value \"" + (name == "--db" ? std::string("(hidden)") : value) + "\" for " + name +
                             ": expected " + flag->second.second;
            return result;
        }
    }
    o.limits.memoryBytes = static_cast<uint64_t>(memoryMb) << 20;
    // --judge wins over --check, and without either the mode stays Serve. The comma sets the
    // message and then returns result still without options, which main takes as an error.
    if (!o.judgeFile.empty()) {
        if (o.dataDir.empty()) return result.message = "--judge needs --data-dir", result;
        o.mode = VerifierOptions::Mode::Judge;
    } else if (!o.checkFile.empty()) {
        o.mode = VerifierOptions::Mode::Check;
    }
    result.options = o;
    return result;
}

}  // namespace verifier
