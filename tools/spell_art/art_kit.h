#pragma once
// Shared strokes of the spell art: element palettes, the icon frame, glowing orbs, rocks,
// flames and crystals, drawn with the engine's image helpers.
#include <vector>

#include "engine/render/image.h"

namespace spell_art {

using engine::Color;
using engine::Image2D;
using engine::Paint;
using engine::Vec2;

struct Palette {
    Color dark;    // frame background and outlines
    Color main;    // the body of the shape
    Color light;   // highlights and glow
};

Palette FirePalette();
Palette IcePalette();
Palette StonePalette();
Palette ColdPalette();
Palette PoisonPalette();
Palette HastePalette();
Palette EmpowerPalette();
Palette WarpPalette();
Palette PactPalette();
Palette HealPalette();

Color WithAlpha(Color c, float a);
Color Mix(Color a, Color b, float t);

// A 128x128 icon: rounded square with a radial backdrop and a rim.
Image2D IconFrame(const Palette& p, int size = 128);
// Finishes an icon's symbol layer: glow, then composited over the frame.
Image2D FinishIcon(const Image2D& frame, Image2D symbol, const Palette& p);

// A glowing orb with a bright core.
void Orb(Image2D& img, Vec2 centre, float radius, const Palette& p);
// A flame tongue whose round head is at `head` and whose tip trails off towards `tip`.
void Flame(Image2D& img, Vec2 head, Vec2 tip, float width, const Palette& p);
// An irregular rock with a lit top-left and a few cracks; `seed` varies the outline.
void Rock(Image2D& img, Vec2 centre, float radius, const Palette& p, int seed);
// A faceted crystal from `base` to `tip`.
void Crystal(Image2D& img, Vec2 base, Vec2 tip, float width, const Palette& p);
// Points of a regular or star polygon around `centre`, starting straight up.
std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int points);

}  // namespace spell_art
