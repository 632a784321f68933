#pragma once
// Draws a picture of one size into a screen of another: scaled as large as it fits with its
// aspect kept, centred, dark bars beside it. The viewer shows a run at the screen size it was
// played at (its layout, and so its state, depend on that size), whatever the size of the
// screen watching it. Points go the other way with ToPicture.
#include "engine/render/render_backend.h"

class LetterboxBackend final : public engine::RenderBackend {
public:
    LetterboxBackend(engine::RenderBackend& screen, int pictureWidth, int pictureHeight);

    bool drawsFrames() const override { return screen_.drawsFrames(); }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void BeginFrame(engine::Color clear) override;
    void DrawTriangles(const engine::Sprite* sprite, const std::vector<engine::Vertex>& vertices,
                       const std::vector<int>& indices) override;
    void SetClip(std::optional<engine::PixelRect> clip) override;
    void EndFrame() override { screen_.EndFrame(); }
    bool ReadFrame(engine::Image2D& out) override { return screen_.ReadFrame(out); }

    // A point of the screen (pixels from its bottom-left) as a point of the picture.
    engine::Vec2 ToPicture(engine::Vec2 screenPoint) const;

private:
    engine::Vec2 ToScreen(engine::Vec2 picturePoint) const;  // both with the origin at the top-left

    engine::RenderBackend& screen_;
    int width_, height_;
    float scale_ = 1;
    engine::Vec2 offset_{};
    std::vector<engine::Vertex> scaled_;
};
