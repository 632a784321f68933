#pragma once
// A throw-away PostgreSQL cluster of a test's own (tools/ci_postgres.sh on a free port), which
// the test may freeze with SIGSTOP, as a stalled database host would be, without touching the
// cluster the other tests share.
#include <sys/types.h>

#include <string>
#include <vector>

namespace server_testing {

class OwnPostgres {
public:
    OwnPostgres();  // check url().empty() (PostgreSQL not installed or the start failed)
    ~OwnPostgres();
    OwnPostgres(const OwnPostgres&) = delete;
    OwnPostgres& operator=(const OwnPostgres&) = delete;

    const std::string& url() const { return url_; }
    const std::string& failure() const { return failure_; }
    // Every process of the cluster stops (SIGSTOP; it has stopped when Freeze returns) / goes on
    // (SIGCONT).
    void Freeze();
    void Thaw();

private:
    pid_t Postmaster() const;  // 0 when it is not running
    std::string folder_, port_, url_, failure_;
    bool frozen_ = false;
};

// The address of the cluster the tests share: ARCWYN_TEST_POSTGRES_URL, else the one the CTest
// fixture left in the build folder (tests/server/CMakeLists.txt); "" without either.
std::string SharedPostgresUrl();
// What a case that needs the shared cluster says when there is none.
inline constexpr const char* kNoSharedPostgres =
    "no PostgreSQL for the tests: run them with ctest, whose fixture starts tools/ci_postgres.sh, or set "
    "ARCWYN_TEST_POSTGRES_URL";

// A fresh, empty database on the cluster at `url`; its address, or "" with `error` set.
std::string CreateDatabase(const std::string& url, const std::string& name, std::string& error);

}  // namespace server_testing
