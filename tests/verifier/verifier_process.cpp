/*
 * Runs the verifier as a child process whose output goes to a file in a temp folder, and reads
 * verdicts straight from the database. One path waits for the child to end by itself; the other
 * keeps it running until the test stops or kills it. In the second, the stored pid tells whether
 * there is still a child to signal and reap.
 */
#include "tests/verifier/verifier_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "server/store/postgres_db.h"
#include "server/store/sqlite_db.h"
#include "tests/server/server_process.h"
#include "tests/support/test_support.h"

namespace verifier_testing {

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string VerifierBinary() { return std::string(ARCWYN_BINARY_DIR) + "/verifier/arcwyn-verifier"; }
std::string MisbehavingVerifierBinary() { return std::string(ARCWYN_BINARY_DIR) + "/verifier/arcwyn-verifier-misbehaving"; }

Finished RunVerifier(const std::vector<std::string>& args, int timeoutSeconds, const std::string& binary) {
    const std::string path = testing_support::MakeTempDir("verifier-out") + "/output.txt";
    const pid_t pid = server_testing::SpawnProgram(binary, args, path);
    Finished f;
    f.code = server_testing::WaitForExit(pid, std::chrono::seconds(timeoutSeconds));
    // A negative code means the time ran out. The child is killed and reaped before the file is
    // read, so it can write nothing more to it.
    if (f.code < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    f.output = ReadAll(path);
    return f;
}

VerifierProcess::VerifierProcess(const std::vector<std::string>& args) {
    outputPath_ = testing_support::MakeTempDir("verifier-out") + "/output.txt";
    pid_ = server_testing::SpawnProgram(VerifierBinary(), args, outputPath_);
}

VerifierProcess::~VerifierProcess() {
    if (pid_ > 0) Kill();
}

// Clearing the pid makes a second call, or the destructor after it, do nothing; once reaped, the
// number may belong to another process.
void VerifierProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// Returns -1 both when no child is left and when 60 seconds pass after SIGTERM, in which case the
// child is killed.
int VerifierProcess::Stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    const int code = server_testing::WaitForExit(pid_, std::chrono::seconds(60));
    if (code < 0) Kill();
    pid_ = -1;
    return code;
}

std::string VerifierProcess::Output() const { return ReadAll(outputPath_); }

std::map<std::string, StoredVerdict> StoredVerdicts(const std::string& database) {
    std::map<std::string, StoredVerdict> verdicts;
    // Both branches read these columns by position, 0 to 4, so their order matters. A null
    // judge_ms reads as 0.
    constexpr const char* kQuery = "SELECT match_id, status, reason, judgements, coalesce(judge_ms, 0) FROM runs";
    if (database.rfind("sqlite:", 0) == 0) {
        // Drops the 7 characters of "sqlite:", so "sqlite:/tmp/a.sqlite3" opens /tmp/a.sqlite3.
        leaderboard::SqliteDb db(database.substr(7), std::chrono::seconds(5), nullptr);
        auto query = db.Prepare(kQuery);
        query->Bind();
        while (query->Step()) verdicts[query->Text(0)] = {query->Text(1), query->Text(2), query->Int(3), query->Int(4)};
        return verdicts;
    }
    leaderboard::PostgresDb db(database, std::chrono::seconds(5), {{"verdicts", kQuery, 0}}, "");
    db.Open(std::chrono::seconds(5), nullptr);
    const leaderboard::PgResult r = db.Run("verdicts", {});
    for (int i = 0; i < PQntuples(r.get()); ++i)
        verdicts[PQgetvalue(r.get(), i, 0)] = {PQgetvalue(r.get(), i, 1), PQgetvalue(r.get(), i, 2),
                                              leaderboard::PostgresDb::ToInt(PQgetvalue(r.get(), i, 3)),
                                              leaderboard::PostgresDb::ToInt(PQgetvalue(r.get(), i, 4))};
    return verdicts;
}

}  // namespace verifier_testing
