/*
 * Keeps the open connections in a dense vector, with a map from id to place and a count per
 * address group; all three change together under one mutex. Admit checks the group's cap, makes
 * room if the table is full, then adds the slot. Evicted slots leave the table under the lock,
 * while their close callbacks are collected and run after it is released. Each connection updates
 * its shared Progress without the lock, and eviction reads it to rank who goes first.
 */
#include "server/connection_registry.h"

#include <algorithm>

#include "server/client_address.h"

namespace leaderboard {

namespace {

// Of a full table, this share gives way at once, so that the next admissions need no search.
constexpr size_t kEvictionBatchShare = 256;

// How readily a connection gives way: higher first.
struct Yield {
    int stage;     // 2 idle, 1 head, 0 body
    double slowness;  // idle: seconds idle; else seconds per byte received
    bool operator<(const Yield& other) const {
        return stage != other.stage ? stage < other.stage : slowness < other.slowness;
    }
};

// Returns false, leaving `out` alone, for a connection that is being answered. The 1 added to the
// bytes avoids a division by zero: after 10 seconds, a client that sent nothing scores 10 and one
// that sent 99 bytes scores 0.1.
bool YieldOf(const ConnectionRegistry::Progress& p, ConnectionRegistry::Clock::time_point now, Yield& out) {
    using Stage = ConnectionRegistry::Progress::Stage;
    const Stage stage = p.stage();
    if (stage == Stage::Answering) return false;
    const double age = std::chrono::duration<double>(now - p.since()).count();
    if (stage == Stage::Idle) out = {2, age};
    else out = {stage == Stage::Head ? 1 : 0, age / (1.0 + static_cast<double>(p.bytes()))};
    return true;
}

}  // namespace

ConnectionRegistry::ConnectionRegistry(size_t maxConnections, size_t maxPerAddress, int ipv6PrefixBits,
                                       std::set<std::string> unlimitedAddresses)
    : maxConnections_(maxConnections), maxPerAddress_(maxPerAddress), ipv6PrefixBits_(ipv6PrefixBits),
      unlimited_(std::move(unlimitedAddresses)) {}

ConnectionRegistry::Ticket ConnectionRegistry::Admit(uint64_t id, const std::string& address,
                                                     std::function<void()> close, Clock::time_point now) {
    Ticket ticket;
    std::vector<std::function<void()>> closers;
    const std::string group = AddressGroup(address, ipv6PrefixBits_);
    {
        std::lock_guard lock(mutex_);
        const auto from = perGroup_.find(group);
        // Tested before any eviction, so a client over its own cap cannot push others out.
        // Unlimited addresses skip the test but are still counted in their group.
        if (!unlimited_.count(address) && from != perGroup_.end() && from->second >= maxPerAddress_) {
            ticket.admission = Admission::TooManyFromAddress;
            return ticket;
        }
        if (slots_.size() >= maxConnections_) {
            // A table of 10000 gives up 39 at once; below 256 the division yields 0, so at least
            // one is asked for.
            EvictLocked(std::max<size_t>(1, maxConnections_ / kEvictionBatchShare), now, closers);
            if (slots_.size() >= maxConnections_) return ticket;  // full, and nobody may give way
        }
        ticket.admission = Admission::Admitted;
        ticket.progress = std::make_shared<Progress>();
        ticket.progress->Head(now);
        indexOf_[id] = slots_.size();
        slots_.push_back(Slot{id, group, std::move(close), ticket.progress});
        // Looked up afresh rather than through `from`, since eviction may have erased that group's
        // entry.
        ++perGroup_[group];
    }
    evicted_ += closers.size();
    // Run without the lock, because a callback that came back into Remove would lock mutex_ a
    // second time. Remove ignores an id that has already left.
    for (auto& c : closers) c();
    return ticket;
}

void ConnectionRegistry::EvictLocked(size_t count, Clock::time_point now, std::vector<std::function<void()>>& closers) {
    std::vector<std::pair<Yield, uint64_t>> candidates;
    candidates.reserve(slots_.size());
    for (const Slot& slot : slots_) {
        // The rank is copied once per slot, since the connections go on changing their Progress
        // and a sort needs values that hold still.
        Yield yield{};
        if (YieldOf(*slot.progress, now, yield)) candidates.emplace_back(yield, slot.id);
    }
    count = std::min(count, candidates.size());
    const auto byYield = [](const auto& a, const auto& b) { return b.first < a.first; };
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(count), candidates.end(), byYield);
    for (size_t i = 0; i < count; ++i) {
        // Looked up by id each time, because EraseLocked moves slots about and a place noted
        // earlier may be stale.
        const size_t index = indexOf_.at(candidates[i].second);
        closers.push_back(std::move(slots_[index].close));
        EraseLocked(index);
    }
}

void ConnectionRegistry::Remove(uint64_t id) {
    std::lock_guard lock(mutex_);
    if (const auto it = indexOf_.find(id); it != indexOf_.end()) EraseLocked(it->second);
}

void ConnectionRegistry::CloseIdle() {
    std::vector<std::function<void()>> closers;
    {
        std::lock_guard lock(mutex_);
        // Runs from the back because EraseLocked fills the hole with the last slot, which this
        // loop has already looked at; going forward, the moved slot would be skipped.
        for (size_t i = slots_.size(); i-- > 0;) {
            if (slots_[i].progress->stage() != Progress::Stage::Idle) continue;
            closers.push_back(std::move(slots_[i].close));
            EraseLocked(i);
        }
    }
    for (auto& close : closers) close();
}

size_t ConnectionRegistry::open() const {
    std::lock_guard lock(mutex_);
    return slots_.size();
}

// Counts the whole group of the address, so IPv6 neighbours under the same prefix are included.
size_t ConnectionRegistry::openFrom(const std::string& address) const {
    std::lock_guard lock(mutex_);
    const auto it = perGroup_.find(AddressGroup(address, ipv6PrefixBits_));
    return it == perGroup_.end() ? 0 : it->second;
}

// Erases in constant time by moving the last slot into the hole: removing place 1 of 4 brings slot
// 3 to place 1 and corrects its index. The group count and old id must be dealt with first, as the
// move overwrites them. A group that falls to zero is dropped, so perGroup_ holds only groups with
// open connections.
void ConnectionRegistry::EraseLocked(size_t index) {
    Slot& slot = slots_[index];
    const auto from = perGroup_.find(slot.group);
    if (from != perGroup_.end() && --from->second == 0) perGroup_.erase(from);
    indexOf_.erase(slot.id);
    if (index + 1 != slots_.size()) {
        slot = std::move(slots_.back());
        indexOf_[slot.id] = index;
    }
    slots_.pop_back();
}

}  // namespace leaderboard
