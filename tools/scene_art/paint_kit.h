#pragma once
// Small drawing helpers shared by the painters: a placement frame (so a figure can be drawn
// in its own coordinates, y up, and then leaned, scaled or laid down), colour helpers and
// outlined shapes in the game's cartoon style.
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace scene_art {

using engine::Color;
using engine::Image2D;
using engine::Paint;
using engine::Vec2;

// Maps figure coordinates (origin at the feet, y up, x forward) to image pixels.
struct Placement {
    Vec2 origin;          // image pixel of the figure origin
    float scale = 1.0f;
    float angleDegrees = 0.0f;  // counter-clockwise lean of the whole figure
    Vec2 operator()(Vec2 p) const;
    float Length(float l) const { return l * scale; }
    // Rotation for ellipses drawn through this placement (image rotation is clockwise, y down).
    float Rotation(float figureDegrees) const { return -(figureDegrees + angleDegrees); }
};

Color Shade(Color c, float factor);          // < 1 darker, > 1 lighter
Color WithAlpha(Color c, float alpha);
Color Hex(unsigned rgb, float alpha = 1.0f);  // 0xRRGGBB

// Shapes with a dark outline, in figure coordinates.
struct Inker {
    Image2D& image;
    Placement at;
    float outline = 2.5f;        // pixels of ink around each shape
    Color ink = Hex(0x1b1424);

    void Circle(Vec2 c, float r, Color fill) const;
    void Ellipse(Vec2 c, Vec2 radii, float degrees, Color fill) const;
    void Polygon(const std::vector<Vec2>& points, Color fill) const;
    void Limb(Vec2 a, Vec2 b, float thickness, Color fill) const;  // a rounded stick
    // A shape lit from the top-left: fill, then a lighter spot.
    void ShadedCircle(Vec2 c, float r, Color fill) const;
    void ShadedEllipse(Vec2 c, Vec2 radii, float degrees, Color fill) const;
    // Without outline (details on top of an inked shape).
    void Dot(Vec2 c, float r, Color fill) const;
    void Line(Vec2 a, Vec2 b, float thickness, Color fill) const;
    void Flat(const std::vector<Vec2>& points, Color fill) const;
};

// Writes `image` to `folder/name.png`; reports failures and counts files written.
bool Save(const Image2D& image, const std::string& folder, const std::string& name);
int SavedCount();
int FailedCount();  // sprites that could not be written

}  // namespace scene_art
