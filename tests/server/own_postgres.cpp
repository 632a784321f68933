/*
 * Runs a private PostgreSQL cluster through a shell script, halts and resumes its processes with
 * signals, and creates databases over libpq. The constructor settles a folder and a port and takes
 * the script's standard output as the address; the destructor hands the same pair back to stop
 * that cluster. Freezing and thawing keep no process list: both read the postmaster's PID from the
 * data folder and look up its children in /proc at that moment. Only the frozen flag links the
 * two, and the destructor relies on it to resume a halted cluster before stopping it.
 */
#include "tests/server/own_postgres.h"

#include <libpq-fe.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "tests/support/test_support.h"

namespace server_testing {

namespace {

// The port in the zeroed address is 0, which makes the kernel choose an unused one; getsockname
// then reads it back. Closing the socket leaves the number for another process to bind.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Captures standard output only, so callers redirect standard error themselves. `status` is -1
// when no pipe could be opened, else what pclose reports; trailing line ends are cut so that a
// printed address can be used as it is.
std::string Run(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    status = pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string Script() { return std::string(ARCWYN_SOURCE_DIR) + "/tools/ci_postgres.sh"; }

}  // namespace

std::string SharedPostgresUrl() {
    // A variable that is set but empty counts as unset. If the file is missing too, getline leaves
    // the string empty.
    if (const char* url = std::getenv("ARCWYN_TEST_POSTGRES_URL"); url && *url) return url;
    std::ifstream file(std::string(ARCWYN_BINARY_DIR) + "/postgres_url");
    std::string url;
    std::getline(file, url);
    return url;
}

OwnPostgres::OwnPostgres() : folder_(testing_support::MakeTempDir("own-pg")), port_(std::to_string(FreePort())) {
    int status = 0;
    // The log lies beside the folder, not in it, so the destructor has to remove it separately.
    const std::string log = folder_ + ".log";
    url_ = Run("ARCWYN_PG_DIR='" + folder_ + "' ARCWYN_PG_PORT=" + port_ + " bash '" + Script() + "' 2>'" + log + "'", status);
    // The rfind at position 0 is a prefix test. Output that is no address counts as failure even
    // with exit status 0, and clearing url_ is what tells the test so.
    if (status != 0 || url_.rfind("postgresql://", 0) != 0) {
        std::ifstream in(log);
        failure_.assign(std::istreambuf_iterator<char>(in), {});
        url_.clear();
    }
}

OwnPostgres::~OwnPostgres() {
    // A process held by SIGSTOP cannot act on an ordinary request to shut down, so the cluster
    // must be running again before the script is asked to stop it.
    Thaw();
    int status = 0;
    Run("ARCWYN_PG_DIR='" + folder_ + "' ARCWYN_PG_PORT=" + port_ + " bash '" + Script() + "' stop 2>/dev/null", status);
    // The overloads taking an error code keep a failed removal from throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    std::filesystem::remove(folder_ + ".log", ignored);
}

namespace {

// The state letter of /proc/PID/stat ('T' stopped, 'Z' a zombie) and the parent; 0 when gone.
char StateOf(pid_t pid, pid_t* parent = nullptr) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command name stands in parentheses and may hold spaces or ')' itself, so fields are read
    // after the last one: "42 (a) b) S 7" gives state 'S' and parent 7.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    char state = 0;
    pid_t up = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &up) != 2) return 0;
    if (parent) *parent = up;
    return state;
}

std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const pid_t pid = std::atoi(entry.path().filename().c_str());
        pid_t up = 0;
        // Names that are no number, such as "self", become 0 and are passed over, as is a process
        // that ended since the listing.
        if (pid > 0 && StateOf(pid, &up) && up == parent) children.push_back(pid);
    }
    return children;
}

// Sends SIGSTOP and waits until the process has stopped (kill only queues the signal), has
// ended, or a minute has passed.
void StopAndWait(pid_t pid) {
    kill(pid, SIGSTOP);
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // A zombie or dead process will never reach 'T', so those states end the wait as well.
    for (char state; (state = StateOf(pid)) && state != 'T' && state != 't' && state != 'Z' && state != 'X';) {
        if (std::chrono::steady_clock::now() > until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

pid_t OwnPostgres::Postmaster() const {
    std::ifstream pidFile(folder_ + "/data/postmaster.pid");
    pid_t postmaster = 0;
    return pidFile >> postmaster && postmaster > 0 ? postmaster : 0;
}

// The postmaster first: once it has stopped it starts no more backends, so the children it has
// then are all there are to stop. Stopping from a list taken beforehand missed a backend forked
// meanwhile, which went on answering.
void OwnPostgres::Freeze() {
    frozen_ = true;
    const pid_t postmaster = Postmaster();
    if (!postmaster) return;
    StopAndWait(postmaster);
    for (const pid_t child : ChildrenOf(postmaster)) StopAndWait(child);
}

void OwnPostgres::Thaw() {
    if (!frozen_) return;
    frozen_ = false;
    const pid_t postmaster = Postmaster();
    if (!postmaster) return;
    // The postmaster is resumed last: while it is still halted it cannot fork, so the list of
    // children stays complete.
    for (const pid_t child : ChildrenOf(postmaster)) kill(child, SIGCONT);
    kill(postmaster, SIGCONT);
}

std::string CreateDatabase(const std::string& url, const std::string& name, std::string& error) {
    // libpq wants PQfinish even after a failed connection, and the error text belongs to the
    // connection, so it is copied before the release.
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(url.c_str()), &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        error = PQerrorMessage(conn.get());
        return {};
    }
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn.get(), ("CREATE DATABASE " + name).c_str()), &PQclear);
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        error = PQerrorMessage(conn.get());
        return {};
    }
    // Same cluster and login, the new database's name in place of the old one.
    const size_t slash = url.rfind('/');
    const size_t query = url.find('?', slash);
    return url.substr(0, slash + 1) + name + (query == std::string::npos ? "" : url.substr(query));
}

}  // namespace server_testing
