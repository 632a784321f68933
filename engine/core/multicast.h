#pragma once
// A multicast event: handlers are called in the order they subscribed. Subscribe returns a
// token for Unsubscribe. Handlers may (un)subscribe while the event is raised; the change
// applies from the next Raise.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Multicast {
public:
    using Handler = std::function<void(Args...)>;
    using Token = int;

    Token Subscribe(Handler handler) {
        handlers_.push_back({nextToken_, std::move(handler)});
        return nextToken_++;
    }
    void Unsubscribe(Token token) {
        std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
    }
    // Forgets every handler (a process reset; tests).
    void Clear() { handlers_.clear(); }
    bool empty() const { return handlers_.empty(); }
    int handlerCount() const { return static_cast<int>(handlers_.size()); }

    void Raise(Args... args) const {
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& e : snapshot) e.handler(args...);
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Token nextToken_ = 1;
};

}  // namespace engine
