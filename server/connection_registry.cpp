/*
 * Admits connections against a total and a per-address limit, keeping slots and address counts in
 * step under one mutex. Connections change their IdleMark without that mutex, so idleness is only
 * a reading of the moment. Close callbacks are moved out of their slots and run after the mutex is
 * released, so one that calls Remove does not deadlock.
 */
#include "server/connection_registry.h"

#include <vector>

namespace leaderboard {

ConnectionRegistry::ConnectionRegistry(size_t maxConnections, size_t maxPerAddress,
                                       std::set<std::string> unlimitedAddresses)
    : maxConnections_(maxConnections), maxPerAddress_(maxPerAddress), unlimited_(std::move(unlimitedAddresses)) {}

ConnectionRegistry::Ticket ConnectionRegistry::Admit(uint64_t id, const std::string& address,
                                                     std::function<void()> close) {
    Ticket ticket;
    std::function<void()> evicted;
    {
        std::lock_guard lock(mutex_);
        const auto from = perAddress_.find(address);
        // Checked before the total, so a client over its own cap never costs another connection
        // its place. With a cap of 2, the third connection from an address is refused.
        if (!unlimited_.count(address) && from != perAddress_.end() && from->second >= maxPerAddress_) {
            ticket.admission = Admission::TooManyFromAddress;
            return ticket;
        }
        if (slots_.size() >= maxConnections_) {
            auto oldest = slots_.end();
            // A smaller since() means idle for longer, so the scan keeps the smallest among the
            // idle slots.
            for (auto it = slots_.begin(); it != slots_.end(); ++it)
                if (it->second.mark->idle() &&
                    (oldest == slots_.end() || it->second.mark->since() < oldest->second.mark->since()))
                    oldest = it;
            if (oldest == slots_.end()) return ticket;  // full, nothing idle
            evicted = std::move(oldest->second.close);
            EraseLocked(oldest);
        }
        ticket.admission = Admission::Admitted;
        ticket.mark = std::make_shared<IdleMark>();
        // Ids must be unique among open connections: a repeated id would replace the slot yet
        // raise the address count again.
        slots_[id] = Slot{address, std::move(close), ticket.mark};
        ++perAddress_[address];
    }
    if (evicted) evicted();
    return ticket;
}

void ConnectionRegistry::Remove(uint64_t id) {
    std::lock_guard lock(mutex_);
    // An evicted connection has already left, so its later Remove finds nothing and the count is
    // not lowered twice.
    if (const auto it = slots_.find(id); it != slots_.end()) EraseLocked(it);
}

void ConnectionRegistry::CloseIdle() {
    std::vector<std::function<void()>> closers;
    {
        std::lock_guard lock(mutex_);
        for (auto it = slots_.begin(); it != slots_.end();) {
            // Taken first because erasing invalidates the iterator to the erased slot, though not
            // the others.
            const auto next = std::next(it);
            if (it->second.mark->idle()) {
                closers.push_back(std::move(it->second.close));
                EraseLocked(it);
            }
            it = next;
        }
    }
    for (auto& close : closers) close();
}

size_t ConnectionRegistry::open() const {
    std::lock_guard lock(mutex_);
    return slots_.size();
}

size_t ConnectionRegistry::openFrom(const std::string& address) const {
    std::lock_guard lock(mutex_);
    const auto it = perAddress_.find(address);
    return it == perAddress_.end() ? 0 : it->second;
}

void ConnectionRegistry::EraseLocked(std::unordered_map<uint64_t, Slot>::iterator it) {
    const auto from = perAddress_.find(it->second.address);
    // Dropping an address at zero keeps the map from growing with every address ever seen. This
    // runs before the slot is erased because the address is read from it.
    if (from != perAddress_.end() && --from->second == 0) perAddress_.erase(from);
    slots_.erase(it);
}

}  // namespace leaderboard
