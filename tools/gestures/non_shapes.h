#pragma once
// Drawings that are no shape, as a player makes them by accident or in a panic: families of
// synthetic scribbles, taps and shapes drawn far too small. Coordinates are fractions of the
// screen's shorter side, y up, like the fight measures a drawing's size.
#include <random>
#include <string>
#include <vector>

#include "gesture/point.h"

namespace gesture_tool {

using Drawing = std::vector<Arcwyn::Gestures::Point>;

enum class ScribbleKind {
    Tangle,   // loops round and round one spot
    Scratch,  // a scratch-out: quick strokes back and forth
    Wander,   // a line that wanders off, turning all the time
    Jagged,   // straight runs through six to ten random places
    Doodle,   // a smooth curve that swings to and fro
    Dabs,     // a few short strokes scattered about
};

inline constexpr ScribbleKind kScribbleKinds[] = {ScribbleKind::Tangle, ScribbleKind::Scratch, ScribbleKind::Wander,
                                                  ScribbleKind::Jagged, ScribbleKind::Doodle,  ScribbleKind::Dabs};

std::string NameOf(ScribbleKind kind);

// A scribble of that kind, a quarter to three fifths of the screen's shorter side across, placed
// anywhere on a landscape screen.
Drawing Scribble(ScribbleKind kind, std::mt19937& rng);

// A finger put down and lifted: one to six points within 1.5% of the shorter side.
Drawing Tap(std::mt19937& rng);

// The drawing scaled so that its larger side is `size` (same units), centred where it was.
Drawing ScaledTo(const Drawing& drawing, float size);

}  // namespace gesture_tool
