#pragma once
// The real arcwyn-verifier for the tests: run to its end, or started and stopped (or killed),
// with what it printed; and the verdicts it wrote, read from the database.
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace verifier_testing {

std::string VerifierBinary();
// The verifier whose replays misbehave when a recording asks (crash, spin, sleep, grow).
std::string MisbehavingVerifierBinary();

struct Finished {
    int code = -1;  // -1: did not end in time (then killed)
    std::string output;
};
Finished RunVerifier(const std::vector<std::string>& args, int timeoutSeconds = 120,
                     const std::string& binary = VerifierBinary());

class VerifierProcess {
public:
    explicit VerifierProcess(const std::vector<std::string>& args);
    ~VerifierProcess();
    VerifierProcess(const VerifierProcess&) = delete;
    VerifierProcess& operator=(const VerifierProcess&) = delete;
    pid_t pid() const { return pid_; }
    void Kill();       // SIGKILL, as a crash or the OOM killer would
    int Stop();        // SIGTERM: it finishes the run at hand; the exit code
    std::string Output() const;

private:
    pid_t pid_ = -1;
    std::string outputPath_;
};

struct StoredVerdict {
    std::string status, reason;
    int64_t judgements = 0, judgeMs = 0;
};
// Every run of the database (match id -> its verdict), "sqlite:..." or "postgresql://...".
std::map<std::string, StoredVerdict> StoredVerdicts(const std::string& database);

}  // namespace verifier_testing
