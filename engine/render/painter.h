#pragma once
// Turns shapes in some unit space (world units, canvas units) into triangles for a backend.
// Consecutive shapes with the same texture are batched into one backend call; Flush() sends
// what is pending (the painter also flushes when it is destroyed).
#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_backend.h"

namespace engine {

class Sprite;

// Maps unit coordinates to target pixels: px = a*x + b*y + tx, py = c*x + d*y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // Units with y up and the origin at the bottom-left of a `height`-pixel target, `scale`
    // pixels per unit.
    static Affine2 YUp(float scale, float height, Vec2 originPixels = {}) {
        return {scale, 0, 0, -scale, originPixels.x, height - originPixels.y};
    }
};

class Painter {
public:
    Painter(RenderBackend& backend, Affine2 toPixels);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    RenderBackend& backend() const { return *backend_; }
    const Affine2& toPixels() const { return toPixels_; }
    void SetTransform(const Affine2& t) { toPixels_ = t; }
    // Multiplies the alpha of everything drawn (canvas groups).
    float alpha = 1.0f;

    // Corners in order bottom-left, bottom-right, top-right, top-left; uv from the image's
    // top-left (uvTopLeft, uvBottomRight).
    void Quad(const Sprite* sprite, const std::array<Vec2, 4>& corners, Color color,
              Vec2 uvTopLeft = {0, 0}, Vec2 uvBottomRight = {1, 1});
    // An axis-aligned rectangle in units: min corner and size.
    void Rect(Vec2 min, Vec2 size, Color color, const Sprite* sprite = nullptr);
    // A strip through `points` with a width and colour per point.
    void Ribbon(const std::vector<Vec2>& points, const std::vector<float>& widths, const std::vector<Color>& colors);
    // A filled polygon fan around `centre` (points in order around it).
    void Fan(const Sprite* sprite, Vec2 centre, Vec2 centreUv, const std::vector<Vec2>& rim,
             const std::vector<Vec2>& rimUv, Color color);
    void Disc(Vec2 centre, float radius, Color color, int segments = 20);
    // Raw triangles with positions in units.
    void Triangles(const Sprite* sprite, const std::vector<Vertex>& vertices, const std::vector<int>& indices);
    void Flush();

private:
    Vertex Make(Vec2 unitPos, Color color, Vec2 uv) const;
    void Use(const Sprite* sprite);

    RenderBackend* backend_;
    Affine2 toPixels_;
    const Sprite* batchSprite_ = nullptr;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
