#pragma once
// The fight's characters, each drawn facing right (the game flips enemies walking left) in a
// pose. Every painter draws one frame into a fresh square image.
#include <string>
#include <vector>

#include "tools/scene_art/paint_kit.h"

namespace scene_art {

struct Pose {
    float bob = 0;        // body lift in figure units
    float stride = 0;     // -1..1: which leg is forward
    float reach = 0;      // 0..1: arm raised for an attack or a cast
    float lean = 0;       // degrees, forwards is negative
    float fallen = 0;     // 0..1: laid down for the death frame
    bool hurt = false;    // flinch with a red tint
};

// One animation frame to write: file name and pose.
struct FramePlan {
    std::string name;
    Pose pose;
};

// The frames every enemy kind gets (walk, run, idle, two attacks, two hits, death).
std::vector<FramePlan> EnemyFrames();
std::vector<FramePlan> PlayerFrames();

Image2D PaintPlayer(const Pose& pose);
Image2D PaintGoblin(const Pose& pose);
Image2D PaintSkeleton(const Pose& pose);
Image2D PaintGolem(const Pose& pose);
Image2D PaintDemonBoss(const Pose& pose);

}  // namespace scene_art
