// arcwyn-leaderboard: serves the game's online leaderboard. See --help.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

#include "server/store/data_folder_path.h"
#include "server/leaderboard_server.h"

namespace {

int Fail(const std::string& message) {
    std::cerr << "arcwyn-leaderboard: " << message << std::endl;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace leaderboard;
    const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::cout << parsed.message;
        return 0;
    }
    if (!parsed.options) return Fail(parsed.message);
    ServerOptions options = *parsed.options;
    if (options.database.empty()) options.database = DefaultDatabaseAddress();

    // Stop cleanly on SIGINT/SIGTERM: the signals are taken by one waiting thread, not a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<ScoreStore> store;
    try {
        store = OpenStore(options.database, StoreSettingsFor(options));
    } catch (const StoreError& e) {
        return Fail(std::string(e.what()) + " (database " + RedactDatabaseAddress(options.database) + ")");
    }

    std::mutex logMutex;
    auto accessLog = [&logMutex](const std::string& line) {
        std::lock_guard lock(logMutex);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    auto errorLog = [&logMutex](const std::string& line) {
        std::lock_guard lock(logMutex);
        std::cerr << "arcwyn-leaderboard: " << line << std::endl;
    };
    LeaderboardServer server(options, *store, options.quiet ? LeaderboardServer::LogSink{} : accessLog, errorLog);
    std::string error;
    if (!server.Bind(error)) return Fail(error);

    std::cout << "arcwyn-leaderboard: serving " << server.url() << " (season " << options.season << ", database "
              << RedactDatabaseAddress(options.database) << ")" << std::endl;

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });
    server.Run();
    // Run ended without a signal (e.g. the socket failed): wake the waiting thread.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    const WriteCounts counts = store->Counts();
    std::cout << "arcwyn-leaderboard: stopped; " << counts.entries << " scores written in " << counts.transactions
              << " transactions" << std::endl;
    return 0;
}
