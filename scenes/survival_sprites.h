#pragma once
// World sprites of the survival scene, loaded with a pivot (characters stand on their feet).
#include <string>

#include "engine/render/sprite.h"

namespace survival {

// "sprites/<path>.png" at 72 pixels per world unit (1:1 on a 720-pixel-high screen) with its
// pivot as fractions from the bottom-left; cached for the run.
engine::SpritePtr LoadSprite(const std::string& path, engine::Vec2 pivot = {0.5f, 0.5f});

}  // namespace survival
