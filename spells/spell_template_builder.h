#pragma once
// Builds a spell's scene templates from the look data in the spell catalogue: the icon (a
// sprite) and the flying projectile (sprite, rigid body, trigger collider, Projetile, trail
// and particle children that outlive it, launch and hit effects, rain tilt).
//
// Look keys (all optional except where noted):
//   icon:   { "sprite": path }
//   prefab: { "sprite": path, "color": [r,g,b,a], "scale": s, "zIndex": z, "sortingOrder": n,
//             "radius": collider radius, "mass", "linearDrag", "gravityScale",
//             "trail": { "time", "startWidth", "endWidth", "color", "endColor" },
//             "particles": { particle keys }, "flash": effect, "hit": effect,
//             "useFirePointRotation", "rotationOffset": [x,y,z], "fallingRotate": [x,y,z],
//             "disableEventCall" }
//   effect: { "particles": { particle keys }, "sprite": path, "scale": s }
//   particle keys: "duration", "loop", "lifetime", "speed", "size", "color", "endColor",
//             "rate", "burst", "radius", "angle", "gravity", "endSize"
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class GameObject;
}

namespace Arcwyn::Spells {

// Keeps an extra template (launch and hit effects) alive as long as the spell's own.
using KeepTemplate = std::function<engine::GameObject*(std::unique_ptr<engine::GameObject>)>;

std::unique_ptr<engine::GameObject> BuildIconTemplate(const std::string& name, const nlohmann::json& look);
std::unique_ptr<engine::GameObject> BuildSpellTemplate(const std::string& name, const nlohmann::json& look,
                                                       const KeepTemplate& keep);

}  // namespace Arcwyn::Spells
