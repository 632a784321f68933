#pragma once
// Attackers from many loopback addresses (all of 127.0.0.0/8 is this machine), and the normal
// client that must still be served beside them, for the tests and the benchmark that measure
// the server under attack.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace server_testing {

// Built with AddressSanitizer, a server is several times slower and keeps freed memory in
// quarantine: its figures under attack (the normal client's wait, the resident size) are only
// held to their bounds in an optimised build; the sanitised one checks what it is for.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif
// How long the normal client waits for each answer before it counts the visit as refused. The
// faults these tests catch are refusals (503) and answers that never come, so the wait is far
// longer than a healthy answer takes (tens of milliseconds) and holds on a loaded machine too;
// how fast the normal client is served is measured by bench/leaderboard_attack.sh.
inline constexpr std::chrono::milliseconds kNormalWait{kSanitized ? 15000 : 5000};

// Lets this process open as many sockets as the system allows.
void RaiseDescriptorLimit();
// The process's resident memory in kB (-1 when it is gone).
long ResidentKilobytes(pid_t pid);

struct TestCertificate {
    std::string cert, key;  // PEM files
};
// A fresh self-signed certificate for "localhost" (P-256) in `folder`.
TestCertificate MakeTestCertificate(const std::string& folder);

// Connections that only hang on, `perAddress` from each of `addresses` loopback addresses
// (127.0.A.B from 127.0.100.1 on), each opened again as soon as the server closes it, until
// Stop (or the destructor):
//   TrickledHead: a request head one byte a second, never finished (slowloris);
//   StalledHandshake: a TLS ClientHello, then nothing.
class HangingClients {
public:
    enum class Kind { TrickledHead, StalledHandshake };
    HangingClients(int port, Kind kind, int addresses, int perAddress);
    ~HangingClients();
    HangingClients(const HangingClients&) = delete;
    HangingClients& operator=(const HangingClients&) = delete;

    void Stop();
    // Connections the server closed (and that were opened again).
    size_t closedByServer() const { return closed_; }
    // Connections open right now, as far as the clients know.
    size_t open() const { return open_; }

private:
    struct Client {
        int fd = -1;
        std::string source;
        std::chrono::steady_clock::time_point nextByte;
        size_t sent = 0;
    };
    void Run();
    bool Connect(Client& client);
    void SendDue(Client& client, std::chrono::steady_clock::time_point now);
    const int port_;
    const Kind kind_;
    std::vector<Client> clients_;
    std::string hello_;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> closed_{0}, open_{0};
    std::thread thread_;
};

// One request on a fresh connection from `source` ("127.0.9.1"), over TLS when asked; the
// status of the answer (0 when none came within `limit`) and how long it took.
struct Visit {
    int status = 0;
    std::chrono::milliseconds took{0};
};
Visit VisitOnce(int port, const char* source, const std::string& request, std::chrono::milliseconds limit,
                bool tls = false);

// What a normal client met over a stretch of time: one visit every `every`, each with `limit`.
struct VisitRecord {
    int visits = 0, served = 0;  // served: answered 200 within the limit
    std::chrono::milliseconds slowest{0};
    std::vector<int> statuses;  // of the visits not served
};
VisitRecord VisitRepeatedly(int port, const char* source, const std::string& request, std::chrono::milliseconds during,
                            std::chrono::milliseconds every, std::chrono::milliseconds limit, bool tls = false);

}  // namespace server_testing
