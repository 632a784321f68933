#pragma once
// Where frames are drawn. Three backends share this interface: the window (SDL renderer), the
// offscreen software target that can hand back its pixels, and the null backend of headless
// runs, which does no drawing work at all.
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Sprite;
class Image2D;

// A corner of a triangle in target pixels (origin top-left, y down), with its colour and
// texture coordinate (0..1, from the top-left of the sprite's image).
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

// A pixel rectangle on the target, origin top-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // False for the null backend: callers skip building anything to draw.
    virtual bool drawsFrames() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void BeginFrame(Color clear) = 0;
    // Triangles from `indices` into `vertices`; textured by `sprite` when given.
    virtual void DrawTriangles(const Sprite* sprite, const std::vector<Vertex>& vertices,
                               const std::vector<int>& indices) = 0;
    // Restricts drawing to a rectangle until cleared with nothing.
    virtual void SetClip(std::optional<PixelRect> clip) = 0;
    virtual void EndFrame() = 0;
    // The last finished frame; false when the backend keeps none.
    virtual bool ReadFrame(Image2D& out) = 0;
};

class NullBackend final : public RenderBackend {
public:
    bool drawsFrames() const override { return false; }
    int width() const override;
    int height() const override;
    void BeginFrame(Color) override {}
    void DrawTriangles(const Sprite*, const std::vector<Vertex>&, const std::vector<int>&) override {}
    void SetClip(std::optional<PixelRect>) override {}
    void EndFrame() override {}
    bool ReadFrame(Image2D&) override { return false; }
};

}  // namespace engine
