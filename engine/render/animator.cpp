/*
 * Plays clips as the states of a state machine. Each update takes the transitions that are due,
 * moves the state's time on, fires the events passed on the way and writes the frame and pose to
 * the object. The controller supplies states and transitions, while the animator keeps the current
 * state, its time, the pending triggers and the pose last applied. Every change of state goes
 * through Enter, which restarts the time.
 */
#include "engine/render/animator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/state_digest.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

// The first state added becomes the default one; adding a name again replaces its clip.
AnimatorController& AnimatorController::AddState(const std::string& name, AnimationClip clip) {
    if (clip.name.empty()) clip.name = name;
    if (defaultState_.empty()) defaultState_ = name;
    states_[name] = std::move(clip);
    return *this;
}

AnimatorController& AnimatorController::AddTransition(const std::string& from, const std::string& to,
                                                      const std::string& trigger) {
    transitions_.push_back({from, to, trigger, 1.0f});
    return *this;
}

AnimatorController& AnimatorController::AddAnyStateTransition(const std::string& to, const std::string& trigger) {
    // An empty source state stands for any state.
    return AddTransition("", to, trigger);
}

// The exit time is a fraction of the clip's length: 0.5 on a 2 second clip is due from 1 second
// on. In a looping clip 2 means after two passes, as the state's time is not folded.
AnimatorController& AnimatorController::AddExitTransition(const std::string& from, const std::string& to, float exitTime) {
    transitions_.push_back({from, to, "", exitTime});
    return *this;
}

const AnimationClip* AnimatorController::Clip(const std::string& state) const {
    const auto it = states_.find(state);
    return it == states_.end() ? nullptr : &it->second;
}

// Stays set until a transition takes it or ResetTrigger removes it.
void Animator::SetTrigger(const std::string& name) { triggers_.insert(name); }
void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }

float Animator::normalizedTime() const {
    const AnimationClip* clip = controller ? controller->Clip(state_) : nullptr;
    const float len = clip ? clip->Length() : 0;
    return len > 0 ? stateTime_ / len : 0;
}

void Animator::OnStart() {
    // A state already entered through Play is kept.
    if (state_.empty() && controller) Enter(controller->defaultState());
}

void Animator::OnUpdate() { Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animator::Play(const std::string& state) {
    if (controller && controller->HasState(state)) Enter(state);
}

void Animator::Enter(const std::string& state) {
    state_ = state;
    stateTime_ = 0;
    if (const AnimationClip* clip = controller->Clip(state)) {
        // The range excludes its start, so it has to begin below 0 to include an event at 0.
        FireEvents(*clip, -1.0f, 0.0f);  // events at time 0 fire on entry
        Apply(*clip);
    }
}

// Tries the transitions in the order they were added and takes the first one due, using up only
// that one's trigger.
bool Animator::TakeTransition() {
    const AnimationClip* clip = controller->Clip(state_);
    const float len = clip ? clip->Length() : 0;
    for (const AnimatorTransition& t : controller->transitions()) {
        if (!t.from.empty() && t.from != state_) continue;
        if (t.from.empty() && t.to == state_) continue;  // "any state" never re-enters the state it is in
        if (!controller->HasState(t.to)) continue;
        if (t.trigger.empty()) {
            // A clip without length never leaves by exit time.
            if (len <= 0 || stateTime_ < t.exitTime * len) continue;
        } else if (!triggers_.count(t.trigger)) {
            continue;
        }
        // Removed before Enter, so that a trigger set again by an event at time 0 survives.
        triggers_.erase(t.trigger);
        Enter(t.to);
        return true;
    }
    return false;
}

void Animator::Advance(float seconds) {
    if (!controller || state_.empty()) return;
    // A few hops at most per frame, so a cycle of exit transitions cannot spin forever.
    for (int hop = 0; hop < 4 && TakeTransition(); ++hop) {}
    const AnimationClip* clip = controller->Clip(state_);
    if (!clip) return;
    const float before = stateTime_;
    stateTime_ += seconds * speed;
    const float len = clip->Length();
    // A clip that does not loop stops at its end: 0.9 plus 0.3 seconds in a 1 second clip gives
    // 1.0, which still meets an exit time of 1.
    if (len > 0 && !clip->loop && stateTime_ > len) stateTime_ = std::max(before, len);
    FireEvents(*clip, before, stateTime_);
    Apply(*clip);
    // Checked again so that a clip ending in this step is left in the same frame; a step of zero
    // skips it.
    if (seconds > 0) TakeTransition();
}

// Fires events after `from` up to and including `to`, so one on the border of two steps fires
// once. In a 1 second loop, an event at 0.25 and a step from 0.9 to 2.3 start at pass 1 and fire
// at 1.25 and 2.25.
void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
    if (clip.events.empty() || to <= from) return;
    const float len = clip.Length();
    // Clip time is folded for loops; an event fires once for every pass over its time.
    for (const AnimationEvent& e : clip.events) {
        if (clip.loop && len > 0) {
            const double first = std::ceil((from - e.time) / len);
            for (double k = std::max(first, 0.0); e.time + k * len <= to; k += 1) {
                if (e.time + k * len <= from) continue;
                if (!Send(e)) return;
            }
        } else if (e.time > from && e.time <= to) {
            if (!Send(e)) return;
        }
    }
}

// Returns false once a handler has deactivated the object or asked for the animator's destruction;
// FireEvents then drops the remaining events.
bool Animator::Send(const AnimationEvent& e) {
    // A handler may add components; call the ones there now.
    std::vector<Ref<Component>> targets;
    for (const auto& c : gameObject().components()) targets.emplace_back(c.get());
    for (const Ref<Component>& c : targets)
        if (c && !c->destroyRequested()) c->CallMethod(e.functionName, e.floatParameter);
    return gameObject().activeInHierarchy() && !destroyRequested();
}

void Animator::Apply(const AnimationClip& clip) {
    const float len = clip.Length();
    const float t = clip.loop && len > 0 ? std::fmod(stateTime_, len) : stateTime_;
    if (!clip.frames.empty())
        if (auto* sr = gameObject().GetComponent<SpriteRenderer>()) sr->sprite = clip.FrameAt(t);
    // A clip without poses applies the neutral pose, which takes off the offset and rotation the
    // previous clip left.
    if (!clip.poses.empty()) ApplyPose(clip.PoseAt(t));
    else ApplyPose({});
}

// Takes the last applied pose off before adding the new one, so movement by other code is kept: at
// x 10 with offset 2 applied, a new offset of 3 gives 11.
void Animator::ApplyPose(const PoseKey& pose) {
    if (pose.offset == applied_.offset && pose.rotation == applied_.rotation && pose.scale == applied_.scale) return;
    Transform& tr = transform();
    // Keeps the division below from dividing by zero when the applied scale was 0.
    auto safe = [](float v) { return std::fabs(v) > 1e-6f ? v : 1e-6f; };
    const Vec3 s = tr.localScale();
    const Vec3 e = tr.localEulerAngles();
    tr.SetLocalPosition(tr.localPosition() - applied_.offset + pose.offset);
    tr.SetLocalEulerAngles({e.x, e.y, e.z - applied_.rotation + pose.rotation});
    tr.SetLocalScale({s.x / safe(applied_.scale.x) * pose.scale.x, s.y / safe(applied_.scale.y) * pose.scale.y,
                      s.z / safe(applied_.scale.z) * pose.scale.z});
    applied_ = pose;
}

void Animator::DigestState(StateDigest& digest) const {
    digest.Text(state_);
    digest.Value(stateTime_);
    digest.Value(speed);
    // The count goes in ahead of the names, marking how many follow.
    digest.Value(static_cast<uint64_t>(triggers_.size()));
    for (const std::string& trigger : triggers_) digest.Text(trigger);
}

}  // namespace engine
