#pragma once
// A folder whose files hang when read, as on a disk or network share that stalls: a small FUSE
// file system served by this process (the kernel's protocol on /dev/fuse, no library). Mount it
// from a thread that has a mount namespace of its own (InPrivateMounts), so that nothing of it
// is seen outside the test, and start the process that reads it from that thread.
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace server_testing {

// Runs `body` on a thread of its own in a private mount namespace; "" when it ran, else why
// it could not (not root, no FUSE).
std::string InPrivateMounts(const std::function<void()>& body);

class StalledDisk {
public:
    // `files` are served at once, except reads of `stalled`, which are never answered until
    // Release (or the destructor), as a stalled disk's.
    StalledDisk(std::map<std::string, std::string> files, std::string stalled);
    ~StalledDisk();
    StalledDisk(const StalledDisk&) = delete;
    StalledDisk& operator=(const StalledDisk&) = delete;

    const std::string& folder() const { return folder_; }
    const std::string& failure() const { return failure_; }  // "" when mounted
    // Reads of the stalled file waiting for an answer.
    size_t waitingReads() const { return waiting_; }
    // Answers every waiting read with an error, unmounts, and ends the file system.
    void Release();

private:
    void Serve();
    void Answer(uint64_t unique, int error, const void* data = nullptr, size_t size = 0);
    std::map<std::string, std::string> files_;
    std::vector<std::string> names_;  // node id 2 + i
    const std::string stalled_;
    std::string folder_, failure_;
    int fd_ = -1;
    bool mounted_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> waiting_{0};
    std::vector<uint64_t> held_;  // unique ids of the reads held (the serving thread's)
    std::thread thread_;
};

}  // namespace server_testing
