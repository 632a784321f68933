/*
 * Gives components their link to the world: timed calls and routines are forwarded to it, while
 * registered methods are found by name in the component's own list. The default frame hooks do no
 * work except to record, per type number, that the type lacks them.
 */
#include "engine/core/component.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// The owner is not taken over, so a copy does not claim the source's game object.
Component::Component(const Component& other)
    : Object(other), enabled(other.enabled), methods_(other.methods_) {}

Component::~Component() = default;

// Keyed by the type's own type_info object, not by its name: two classes of one name in the
// anonymous namespaces of two files are two types, but with clang their type_info compares equal
// by name, and they would share one number (and one record of lacking hooks).
uint32_t Component::TypeNumberOf(const Component& c) {
    static std::unordered_map<const std::type_info*, uint32_t> numbers;
    // An existing entry is left alone, so a type keeps its first number; numbering starts at 1.
    return numbers.emplace(&typeid(c), static_cast<uint32_t>(numbers.size() + 1)).first->second;
}

void Component::NoteLacks(Hook hook) const {
    const uint32_t type = typeId();
    // Grows on demand: type 5 on a list of three makes it six long, with new entries at 0, meaning
    // no hook noted as lacking.
    if (type >= hooklessTypes_.size()) hooklessTypes_.resize(type + 1, 0);
    hooklessTypes_[type] |= hook;
}

// An override must not call this base version, or its own type would be recorded as lacking the
// hook.
void Component::OnUpdate() { NoteLacks(kUpdateHook); }
void Component::OnFixedUpdate() { NoteLacks(kFixedUpdateHook); }
void Component::OnGui() { NoteLacks(kGuiHook); }

Transform& Component::transform() const { return owner_->transform(); }

World& Component::world() const {
    // Without an owner, or with an owner in no world, the current world is used and must exist.
    World* w = owner_ ? owner_->world() : nullptr;
    return w ? *w : *World::Current();
}

bool Component::isActiveAndEnabled() const {
    return enabled && owner_ && owner_->activeInHierarchy();
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    world().ScheduleInvoke(*this, method, delaySeconds, -1.0);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float intervalSeconds) {
    world().ScheduleInvoke(*this, method, delaySeconds, intervalSeconds);
}

void Component::CancelInvoke() { world().CancelInvokes(*this, {}, true); }

void Component::CancelInvoke(std::string_view method) { world().CancelInvokes(*this, method, false); }

bool Component::IsInvoking(std::string_view method) const { return world().HasInvoke(*this, method); }

bool Component::HasMethod(std::string_view method) const {
    for (const auto& m : methods_)
        if (m.name == method) return true;
    return false;
}

bool Component::CallMethod(std::string_view method, float argument) {
    // The first method registered under the name wins; false tells the caller that none matched.
    for (const auto& m : methods_) {
        if (m.name == method) {
            m.call(*this, argument);
            return true;
        }
    }
    return false;
}

void Component::StartRoutine(Routine routine) { world().StartRoutine(*this, std::move(routine)); }

void Component::StopAllRoutines() { world().StopRoutines(*this); }

void Routine::promise_type::unhandled_exception() {
    // Rethrowing the exception in flight lets the handlers below tell its type; it is logged and
    // not passed on to whoever resumed the routine.
    try {
        throw;
    } catch (const std::exception& e) {
        Log(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log("routine ended by an exception");
    }
}

}  // namespace engine
