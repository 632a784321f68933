#include "server/kept_answers.h"

#include <algorithm>

namespace leaderboard {

std::shared_ptr<const std::string> KeptAnswers::Peek(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const auto it = slots_.find(key);
    if (it == slots_.end()) return nullptr;
    if (now - it->second.madeAt >= maxAge_) {
        slots_.erase(it);
        return nullptr;
    }
    return it->second.answer;
}

void KeptAnswers::Keep(const std::string& key, std::shared_ptr<const std::string> answer, Clock::time_point now) {
    if (maxAge_.count() <= 0 || capacity_ == 0) return;
    std::lock_guard lock(mutex_);
    if (slots_.size() >= capacity_ && !slots_.count(key)) {
        const auto oldest = std::min_element(slots_.begin(), slots_.end(),
                                             [](const auto& a, const auto& b) { return a.second.madeAt < b.second.madeAt; });
        slots_.erase(oldest);
    }
    slots_[key] = {std::move(answer), now};
}

}  // namespace leaderboard
