#pragma once
// The season's board as rendered answers (JSON and HTML, all entries or the verified ones), shared by every reader until a score
// is saved through this process or the copy is older than `maxAge` (other server processes on
// the same database may have saved scores meanwhile).
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace leaderboard {

class BoardCache {
public:
    enum class Kind { Json = 0, Html = 1, VerifiedJson = 2, VerifiedHtml = 3 };
    using Clock = std::chrono::steady_clock;

    // A max age of zero turns the cache off.
    explicit BoardCache(std::chrono::milliseconds maxAge) : maxAge_(maxAge) {}

    // The cached answer, or a fresh one from `render` (which may throw; nothing is kept then).
    std::shared_ptr<const std::string> Get(Kind kind, const std::function<std::string()>& render,
                                           Clock::time_point now = Clock::now());
    // The cached answer while it may be handed out without rendering, else null.
    std::shared_ptr<const std::string> Peek(Kind kind, Clock::time_point now = Clock::now());
    // Forgets every copy (after a save).
    void Invalidate();

private:
    struct Slot {
        std::shared_ptr<const std::string> body;
        Clock::time_point madeAt;
    };
    const std::chrono::milliseconds maxAge_;
    std::mutex mutex_;
    std::array<Slot, 4> slots_;
    uint64_t generation_ = 0;
};

}  // namespace leaderboard
