#pragma once
// Whether a drawing may cast. The recognizer always names its nearest template; a drawing casts
// that name only when
//   - it is a shape at all: at least kMinPoints points and its larger side at least the rules'
//     smallest extent (a tap, a dab or a tiny flick is not),
//   - it lies close enough to its nearest template: the score reaches the acceptance threshold,
//   - it carries no more ink than that shape takes: its path, at unit size, is at most
//     kInkAllowance times the longest path among the templates of that name (a tangle or a
//     scratch-out that happens to lie near a spiral is not a spiral).
// Everything else is "No match". The drawing is compared from evenly spaced points, so a fast
// stroke weighs as much as a slow one; templates made from a player's drawings are built the
// same way.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gesture/classification.h"
#include "gesture/gesture_template.h"
#include "gesture/point.h"

namespace Arcwyn::Gestures {

// How close a drawing must come to a template to cast, as the player chooses it.
enum class Strictness { Strict, Normal, Relaxed };

inline constexpr Strictness kDefaultStrictness = Strictness::Normal;
// How the settings show each strictness, in the order of the enumeration.
inline constexpr const char* kStrictnessNames[] = {"strict", "normal", "relaxed"};

// The lowest score that casts at each strictness.
float AcceptanceThreshold(Strictness strictness);
inline std::string_view StrictnessName(Strictness strictness) { return kStrictnessNames[static_cast<int>(strictness)]; }

inline constexpr int kMinPoints = 3;
// The smallest drawing that can be a shape: its larger side, as a fraction of the screen's
// shorter side (6 mm on a 6-inch phone held sideways).
inline constexpr float kSmallestShapeOfScreen = 0.08f;
inline constexpr float kInkAllowance = 1.2f;

struct AcceptanceRules {
    float threshold = AcceptanceThreshold(kDefaultStrictness);
    float minExtent = 0;  // in the drawing's own units
};

enum class Verdict {
    Casts,
    TooSmall,  // a tap, or too small or too short to be a shape
    NotClose,  // the nearest template is too far
    TooBusy,   // far more ink than the nearest shape takes
};

struct Judgement {
    Verdict verdict = Verdict::TooSmall;
    // The recognizer's answer for the drawing; "No match" and 0 when it was too small to ask.
    Classification nearest;

    bool casts() const { return verdict == Verdict::Casts; }
    // The name the fight hands on: the nearest template's when it casts, else "No match".
    std::string castName() const { return casts() ? nearest.name : std::string(kNoMatch); }
};

Judgement JudgeDrawing(std::span<const Point> drawing, std::span<const GestureTemplate> trainingSet,
                       const AcceptanceRules& rules);

// The larger side of the drawing's bounding box (points that are not finite left out).
float DrawingExtent(std::span<const Point> drawing);

// The drawing resampled along each stroke at equal steps (a 64th of its extent); every stroke
// keeps its first and last point.
std::vector<Point> EvenlySpaced(std::span<const Point> drawing);

// A template built from a drawing as candidates are built: from its evenly spaced points.
GestureTemplate TemplateFromDrawing(std::span<const Point> drawing, std::string name);

// The length of a normalised cloud's strokes: how much ink the shape takes at unit size.
float InkOf(const GestureTemplate& cloud);

}  // namespace Arcwyn::Gestures
