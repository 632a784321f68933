/*
 * Fits a picture into a screen using one scale and offset, fixed at construction. BeginFrame
 * blackens the screen, paints the picture's background and sets the clip; later vertices and clips
 * pass through ToScreen on their way to the screen's backend. ToPicture inverts that mapping for
 * input points.
 */
#include "app/letterbox_backend.h"

#include <algorithm>
#include <cmath>

using namespace engine;

LetterboxBackend::LetterboxBackend(RenderBackend& screen, int pictureWidth, int pictureHeight)
    : screen_(screen), width_(std::max(1, pictureWidth)), height_(std::max(1, pictureHeight)) {
    const auto w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
    // The smaller ratio fits both sides: a 200x100 picture on a 400x400 screen gets scale 2 and
    // offset (0, 100).
    scale_ = std::min(w / static_cast<float>(width_), h / static_cast<float>(height_));
    offset_ = {(w - scale_ * static_cast<float>(width_)) / 2, (h - scale_ * static_cast<float>(height_)) / 2};
}

Vec2 LetterboxBackend::ToScreen(Vec2 p) const { return {offset_.x + p.x * scale_, offset_.y + p.y * scale_}; }

Vec2 LetterboxBackend::ToPicture(Vec2 screenPoint) const {
    // Bottom-left origins on both sides; the bars are as tall above as below.
    return {(screenPoint.x - offset_.x) / scale_, (screenPoint.y - offset_.y) / scale_};
}

void LetterboxBackend::BeginFrame(Color clear) {
    screen_.BeginFrame(Color::Black());
    // The picture's own background over its part of the screen.
    const Vec2 a = ToScreen({0, 0}), b = ToScreen({static_cast<float>(width_), static_cast<float>(height_)});
    const std::vector<Vertex> quad = {{a, clear, {}}, {{b.x, a.y}, clear, {}}, {b, clear, {}}, {{a.x, b.y}, clear, {}}};
    screen_.DrawTriangles(nullptr, quad, {0, 1, 2, 0, 2, 3});
    // No clip here still means the picture's rectangle, so drawing stays off the bars.
    SetClip(std::nullopt);
}

void LetterboxBackend::DrawTriangles(const Sprite* sprite, const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
    // The caller's vertices are const, so a copy is moved; the member keeps its storage between
    // calls.
    scaled_ = vertices;
    for (Vertex& v : scaled_) v.position = ToScreen(v.position);
    screen_.DrawTriangles(sprite, scaled_, indices);
}

// Nothing is drawn past the picture (what lay beyond its edges was never on the player's screen).
void LetterboxBackend::SetClip(std::optional<PixelRect> clip) {
    const PixelRect picture = clip.value_or(PixelRect{0, 0, width_, height_});
    const int x0 = std::max(picture.x, 0), y0 = std::max(picture.y, 0);
    const int x1 = std::min(picture.x + picture.width, width_), y1 = std::min(picture.y + picture.height, height_);
    const Vec2 a = ToScreen({static_cast<float>(x0), static_cast<float>(y0)});
    // A clip wholly outside the picture becomes empty instead of getting a negative size.
    const Vec2 b = ToScreen({static_cast<float>(std::max(x1, x0)), static_cast<float>(std::max(y1, y0))});
    const int x = static_cast<int>(std::round(a.x)), y = static_cast<int>(std::round(a.y));
    // Size comes from the rounded edges, so clips that touch in the picture still touch on screen.
    screen_.SetClip(PixelRect{x, y, static_cast<int>(std::round(b.x)) - x, static_cast<int>(std::round(b.y)) - y});
}
