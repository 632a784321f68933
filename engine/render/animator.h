#pragma once
// The animator: named states that play clips, and transitions that move between them when a
// trigger is set (a set trigger stays set until a transition uses it or it is reset) or when
// a clip has played to its exit time. Frames go to the object's SpriteRenderer, poses to its
// transform (relative to what game code set), and events call methods bound by name on the
// components of the object.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/animation_clip.h"

namespace engine {

class SpriteRenderer;

struct AnimatorTransition {
    std::string from;     // "" = any state
    std::string to;
    std::string trigger;  // "" = taken at exit time
    float exitTime = 1.0f;  // fraction of the clip after which a triggerless transition fires
};

// Shared, read-only description of states and transitions; many animators use one.
class AnimatorController {
public:
    // The first state added is the default.
    AnimatorController& AddState(const std::string& name, AnimationClip clip);
    AnimatorController& AddTransition(const std::string& from, const std::string& to, const std::string& trigger);
    AnimatorController& AddAnyStateTransition(const std::string& to, const std::string& trigger);
    AnimatorController& AddExitTransition(const std::string& from, const std::string& to, float exitTime = 1.0f);

    const std::string& defaultState() const { return defaultState_; }
    const AnimationClip* Clip(const std::string& state) const;
    bool HasState(const std::string& state) const { return Clip(state) != nullptr; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }

private:
    std::map<std::string, AnimationClip> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string defaultState_;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

class Animator : public ComponentT<Animator> {
public:
    AnimatorControllerPtr controller;
    float speed = 1.0f;
    bool useUnscaledTime = false;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
    // Jumps to a state at once (no transition).
    void Play(const std::string& state);

    const std::string& currentStateName() const { return state_; }
    float stateTime() const { return stateTime_; }
    // Time in the state over the clip length (grows past 1 on loops).
    float normalizedTime() const;

    void OnStart() override;
    void OnUpdate() override;
    // Advances by `seconds` (OnUpdate uses the frame time).
    void Advance(float seconds);
    void DigestState(StateDigest& digest) const override;

private:
    void Enter(const std::string& state);
    bool TakeTransition();
    void FireEvents(const AnimationClip& clip, float from, float to);
    bool Send(const AnimationEvent& e);  // false once the animator should stop
    void Apply(const AnimationClip& clip);
    void ApplyPose(const PoseKey& pose);

    std::set<std::string> triggers_;
    std::string state_;
    float stateTime_ = 0;
    // The pose last added to the transform, taken off again before the next one is added.
    PoseKey applied_{};
};

}  // namespace engine
