/*
 * Keeps a list of the living CarriedState objects and runs their save and restore callbacks over
 * it.
 */
#include "engine/replay/carried_state.h"

#include <algorithm>

namespace engine {

namespace {
// Built on first use, so that static CarriedState objects can register during start-up in any
// order, and destroyed after them.
std::vector<CarriedState*>& Registered() {
    static std::vector<CarriedState*> all;
    return all;
}
}  // namespace

CarriedState::CarriedState(std::string name, std::function<std::string()> save, std::function<void(const std::string&)> restore)
    : name_(std::move(name)), save_(std::move(save)), restore_(std::move(restore)) {
    Registered().push_back(this);
}

CarriedState::~CarriedState() { std::erase(Registered(), this); }

CarriedState::Values CarriedState::SaveAll() {
    Values out;
    for (const CarriedState* s : Registered()) out.emplace_back(s->name_, s->save_());
    return out;
}

// A state that the values do not name keeps what it had.
void CarriedState::RestoreAll(const Values& values) {
    for (const auto& [name, value] : values)
        for (CarriedState* s : Registered())
            if (s->name_ == name) s->restore_(value);
}

}  // namespace engine
