#pragma once
// An RGBA image in memory with anti-aliased drawing primitives, for the tools that draw the
// game's art and for screenshots. Coordinates are pixels, origin top-left, y down; shapes are
// sampled 4x4 per pixel and blended over what is there (source-over).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// What fills a shape: one colour, a linear gradient between two points, or a radial gradient
// from a centre outwards.
struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color from = Color::White();
    Color to = Color::White();
    Vec2 start{};   // linear: where `from` is; radial: the centre
    Vec2 end{};     // linear: where `to` is
    float radius = 1;  // radial: where `to` is reached

    static Paint Solid(Color c) { return {Kind::Solid, c, c, {}, {}, 1}; }
    static Paint Linear(Vec2 a, Color ca, Vec2 b, Color cb) { return {Kind::Linear, ca, cb, a, b, 1}; }
    static Paint Radial(Vec2 centre, float radius, Color inner, Color outer) {
        return {Kind::Radial, inner, outer, centre, {}, radius};
    }
    Color At(Vec2 p) const;
};

class Image2D {
public:
    Image2D() = default;
    Image2D(int width, int height, Color fill = Color::Clear());

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // Row-major RGBA bytes, 4 per pixel, non-premultiplied.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }

    Color GetPixel(int x, int y) const;  // clear outside the image
    void SetPixel(int x, int y, Color c);
    // Blends `c` over the pixel with the given coverage (0..1).
    void BlendPixel(int x, int y, Color c, float coverage = 1.0f);
    void Fill(Color c);

    // --- Shapes -------------------------------------------------------------------------
    void FillCircle(Vec2 centre, float radius, const Paint& paint);
    void FillEllipse(Vec2 centre, Vec2 radii, const Paint& paint, float rotationDegrees = 0);
    void FillPolygon(const std::vector<Vec2>& points, const Paint& paint);  // even-odd rule
    void FillRoundedRect(Vec2 topLeft, Vec2 size, float cornerRadius, const Paint& paint);
    void FillRect(Vec2 topLeft, Vec2 size, const Paint& paint) { FillRoundedRect(topLeft, size, 0, paint); }
    void DrawLine(Vec2 a, Vec2 b, float thickness, const Paint& paint);  // round caps
    void DrawPolyline(const std::vector<Vec2>& points, float thickness, const Paint& paint, bool closed = false);
    void DrawCircle(Vec2 centre, float radius, float thickness, const Paint& paint);  // a ring

    // --- Effects ------------------------------------------------------------------------
    // Box-blurs every channel (three passes approximate a gaussian).
    void Blur(int radius);
    // A soft halo of `color` around everything opaque, drawn underneath the image.
    void Glow(int radius, Color color, float strength = 1.0f);
    // Draws `other` over this image with its top-left at (x, y).
    void Composite(const Image2D& other, int x, int y);

    // --- Files --------------------------------------------------------------------------
    // PNG through SDL2_image; false with `error` set on failure.
    bool SavePng(const std::string& path, std::string* error = nullptr) const;
    static bool LoadPng(const std::string& path, Image2D& out, std::string* error = nullptr);
    // The width and height a PNG file says it has (its header alone, nothing decoded).
    static bool ReadPngSize(const std::string& path, int& width, int& height, std::string* error = nullptr);

private:
    // Calls `inside(x, y)` for 16 sub-samples of every pixel in the box and blends the paint by
    // the covered fraction.
    template <class Inside>
    void Rasterize(float minX, float minY, float maxX, float maxY, const Paint& paint, Inside inside);

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
