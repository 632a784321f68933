#pragma once
// The scene functions game code calls, acting on the current world.
#include <string>

#include "engine/core/world.h"

namespace engine {

inline World& CurrentWorld() { return *World::Current(); }

inline GameObject* Find(const std::string& name) { return CurrentWorld().Find(name); }
inline GameObject* FindWithTag(const std::string& tag) { return CurrentWorld().FindWithTag(tag); }
inline std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) {
    return CurrentWorld().FindGameObjectsWithTag(tag);
}
template <class T>
T* FindObjectOfType() { return CurrentWorld().FindObjectOfType<T>(); }
template <class T>
std::vector<T*> FindObjectsOfType() { return CurrentWorld().FindObjectsOfType<T>(); }

inline GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr) {
    return CurrentWorld().Instantiate(original, position, rotation, parent);
}
inline GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return CurrentWorld().Instantiate(original, parent);
}
inline void Destroy(Object* target, float delaySeconds = 0.0f) { CurrentWorld().Destroy(target, delaySeconds); }
inline bool LoadScene(const std::string& name) { return CurrentWorld().LoadScene(name); }

// True when `ref` designates a live object of the current scene (a static set in an earlier
// scene reads false once that scene is gone).
template <class T>
bool IsLive(const Ref<T>& ref) { return static_cast<bool>(ref); }

}  // namespace engine
