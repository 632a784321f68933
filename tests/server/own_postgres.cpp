#include "tests/server/own_postgres.h"

#include <libpq-fe.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/support/test_support.h"

namespace server_testing {

namespace {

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
    if (const char* url = std::getenv("ARCWYN_TEST_POSTGRES_URL"); url && *url) return url;
    std::ifstream file(std::string(ARCWYN_BINARY_DIR) + "/postgres_url");
    std::string url;
    std::getline(file, url);
    return url;
}

OwnPostgres::OwnPostgres() : folder_(testing_support::MakeTempDir("own-pg")), port_(std::to_string(FreePort())) {
    int status = 0;
    const std::string log = folder_ + ".log";
    url_ = Run("ARCWYN_PG_DIR='" + folder_ + "' ARCWYN_PG_PORT=" + port_ + " bash '" + Script() + "' 2>'" + log + "'", status);
    if (status != 0 || url_.rfind("postgresql://", 0) != 0) {
        std::ifstream in(log);
        failure_.assign(std::istreambuf_iterator<char>(in), {});
        url_.clear();
    }
}

OwnPostgres::~OwnPostgres() {
    Thaw();
    int status = 0;
    Run("ARCWYN_PG_DIR='" + folder_ + "' ARCWYN_PG_PORT=" + port_ + " bash '" + Script() + "' stop 2>/dev/null", status);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    std::filesystem::remove(folder_ + ".log", ignored);
}

std::vector<pid_t> OwnPostgres::Processes() const {
    std::vector<pid_t> pids;
    std::ifstream pidFile(folder_ + "/data/postmaster.pid");
    pid_t postmaster = 0;
    if (!(pidFile >> postmaster) || postmaster <= 0) return pids;
    pids.push_back(postmaster);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const pid_t pid = std::atoi(entry.path().filename().c_str());
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        pid_t parent = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == postmaster)
            pids.push_back(pid);
    }
    return pids;
}

void OwnPostgres::Freeze() {
    for (const pid_t pid : Processes()) kill(pid, SIGSTOP);
    frozen_ = true;
}

void OwnPostgres::Thaw() {
    if (!frozen_) return;
    for (const pid_t pid : Processes()) kill(pid, SIGCONT);
    frozen_ = false;
}

std::string CreateDatabase(const std::string& url, const std::string& name, std::string& error) {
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
