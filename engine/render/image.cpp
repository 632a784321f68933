/*
 * Draws anti-aliased shapes into a byte buffer, applies blur and glow to it, and moves it to and
 * from PNG files. Each shape supplies a bounding box and an inside test to one rasterizer, which
 * turns sample hits into coverage, asks the paint for a colour and blends the pixel. Pixels are
 * stored non-premultiplied, so blending and blurring weight colours by alpha and divide it out
 * again afterwards. Drawing outside the image is dropped, which lets shapes and composited images
 * hang over the edges.
 */
#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Coverage therefore comes in steps of 1/16. Raising this smooths edges further, but the inside
// tests per pixel grow with its square.
constexpr int kSamples = 4;  // per axis

// Clamping comes first because a value above 1 would not fit the byte. 0.5 becomes 127.5, which
// rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    // Projects p onto the line as a fraction of ab; a zero-length segment uses a itself. Clamping
    // the fraction measures to an end point beyond the ends, which is what gives lines round caps.
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return (p - (a + ab * t)).Length();
}

}  // namespace

Color Paint::At(Vec2 p) const {
    switch (kind) {
        case Kind::Solid:
            return from;
        case Kind::Linear: {
            const Vec2 d = end - start;
            const float len2 = d.x * d.x + d.y * d.y;
            // The fraction along the gradient ignores sideways distance: from (0,0) to (10,0), the
            // point (2.5,7) gives 0.25. Coinciding ends give `from` everywhere.
            const float t = len2 > 0 ? ((p.x - start.x) * d.x + (p.y - start.y) * d.y) / len2 : 0.0f;
            return Lerp(from, to, Clamp01(t));
        }
        case Kind::Radial:
            // The lower bound on the radius avoids dividing by zero.
            return Lerp(from, to, Clamp01((p - start).Length() / std::max(radius, 1e-6f)));
    }
    return from;
}

// Negative sizes become 0. The buffer size reads width_ and height_, so those members must stay
// declared before pixels_.
Image2D::Image2D(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
    Fill(fill);
}

Color Image2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color::Rgb(p[0], p[1], p[2], p[3]);
}

void Image2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Image2D::BlendPixel(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float sa = Clamp01(c.a * coverage);
    if (sa <= 0) return;
    const Color d = GetPixel(x, y);
    // Source-over on non-premultiplied colours: each side is weighted by its alpha, and the sum is
    // divided by the resulting alpha. Opaque red at coverage 0.5 over a clear pixel gives alpha
    // 0.5 and red 0.5 / 0.5 = 1, so the edge stays pure red instead of darkening.
    const float outA = sa + d.a * (1 - sa);
    if (outA <= 0) return;
    auto mix = [&](float s, float dst) { return (s * sa + dst * d.a * (1 - sa)) / outA; };
    SetPixel(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA});
}

void Image2D::Fill(Color c) {
    const uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(rgba, rgba + 4, &pixels_[i]);
}

template <class Inside>
void Image2D::Rasterize(float minX, float minY, float maxX, float maxY, const Paint& paint, Inside inside) {
    // The box is rounded outwards and clipped to the image. Being too large only costs time, since
    // pixels without hits are skipped, but a box that is too small cuts the shape off.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(maxX)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)));
    constexpr float step = 1.0f / kSamples;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    if (inside(x + (sx + 0.5f) * step, y + (sy + 0.5f) * step)) ++hits;
            if (hits == 0) continue;
            const Vec2 centre{x + 0.5f, y + 0.5f};
            // The paint is evaluated once, at the pixel centre, and only coverage comes from the
            // samples: 8 hits of 16 blend at 0.5.
            BlendPixel(x, y, paint.At(centre), static_cast<float>(hits) / (kSamples * kSamples));
        }
    }
}

void Image2D::FillCircle(Vec2 c, float r, const Paint& paint) {
    const float r2 = r * r;
    Rasterize(c.x - r, c.y - r, c.x + r, c.y + r, paint, [&](float x, float y) {
        return (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= r2;
    });
}

void Image2D::FillEllipse(Vec2 c, Vec2 radii, const Paint& paint, float rotationDegrees) {
    // The inside test divides by both radii, so a flat ellipse draws nothing.
    if (radii.x <= 0 || radii.y <= 0) return;
    const float cs = std::cos(-rotationDegrees * kDeg2Rad), sn = std::sin(-rotationDegrees * kDeg2Rad);
    // The larger radius bounds the ellipse at whatever angle it is turned.
    const float reach = std::max(radii.x, radii.y);
    Rasterize(c.x - reach, c.y - reach, c.x + reach, c.y + reach, paint, [&](float x, float y) {
        const float dx = x - c.x, dy = y - c.y;
        // The sample is turned back by the angle into the ellipse's own axes, then scaled to a
        // unit circle. With radii (4,2) turned 90 degrees, the offset (0,3) gives u = 0.75 and v =
        // 0, inside; unturned, v would be 1.5, outside.
        const float u = (dx * cs - dy * sn) / radii.x, v = (dx * sn + dy * cs) / radii.y;
        return u * u + v * v <= 1.0f;
    });
}

void Image2D::FillPolygon(const std::vector<Vec2>& pts, const Paint& paint) {
    if (pts.size() < 3) return;
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Vec2 p : pts) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    Rasterize(minX, minY, maxX, maxY, paint, [&](float x, float y) {
        bool in = false;
        // j trails i and starts at the last point, so the outline closes itself.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2 a = pts[i], b = pts[j];
            // Counts edges crossed by a ray going right; an odd count is inside. Comparing both
            // ends with the same strict test counts a shared vertex consistently and skips
            // horizontal edges, which would divide by zero. In a square from 0 to 10, the sample
            // (5,5) crosses only the right edge.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    });
}

void Image2D::FillRoundedRect(Vec2 tl, Vec2 size, float radius, const Paint& paint) {
    // Limited to half the shorter side so the corner centres do not pass each other: a 20x10
    // rectangle asked for radius 8 gets 5.
    radius = std::clamp(radius, 0.0f, std::min(size.x, size.y) * 0.5f);
    const Vec2 br = tl + size;
    Rasterize(tl.x, tl.y, br.x, br.y, paint, [&](float x, float y) {
        if (x < tl.x || y < tl.y || x > br.x || y > br.y) return false;
        // The nearest point of the rectangle shrunk by the radius. Only near corners do both axes
        // differ, which rounds them. With radius 0 the distance is 0 and the bounds test above
        // decides alone.
        const float cx = std::clamp(x, tl.x + radius, br.x - radius);
        const float cy = std::clamp(y, tl.y + radius, br.y - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    });
}

void Image2D::DrawLine(Vec2 a, Vec2 b, float thickness, const Paint& paint) {
    const float h = thickness * 0.5f;
    // The box grows by half the thickness on each side to hold the caps. Equal end points draw a
    // dot.
    Rasterize(std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h, std::max(a.y, b.y) + h,
              paint, [&](float x, float y) { return DistanceToSegment({x, y}, a, b) <= h; });
}

void Image2D::DrawPolyline(const std::vector<Vec2>& pts, float thickness, const Paint& paint, bool closed) {
    if (pts.empty()) return;
    const float h = thickness * 0.5f;
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Vec2 p : pts) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // One pass over the union, so joints are not blended twice.
    Rasterize(minX - h, minY - h, maxX + h, maxY + h, paint, [&](float x, float y) {
        const size_t n = pts.size();
        // Closing adds the segment from the last point back to the first, reached by the modulo:
        // four points make 3 segments open, 4 closed. A single point may have no segment, so it is
        // drawn as a dot.
        const size_t segments = closed ? n : n - 1;
        if (n == 1) return (Vec2{x, y} - pts[0]).Length() <= h;
        for (size_t i = 0; i < segments; ++i)
            if (DistanceToSegment({x, y}, pts[i], pts[(i + 1) % n]) <= h) return true;
        return false;
    });
}

void Image2D::DrawCircle(Vec2 c, float r, float thickness, const Paint& paint) {
    const float h = thickness * 0.5f, outer = r + h;
    Rasterize(c.x - outer, c.y - outer, c.x + outer, c.y + outer, paint, [&](float x, float y) {
        // The band is centred on r: radius 10 with thickness 4 covers distances 8 to 12.
        return std::fabs((Vec2{x, y} - c).Length() - r) <= h;
    });
}

void Image2D::Blur(int radius) {
    if (radius <= 0 || empty()) return;
    // Premultiplied so that transparent pixels do not darken the edges.
    std::vector<float> buf(pixels_.size()), tmp(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        const float a = pixels_[i + 3] / 255.0f;
        for (int k = 0; k < 3; ++k) buf[i + k] = pixels_[i + k] / 255.0f * a;
        buf[i + 3] = a;
    }
    // Averages along rows or columns with a sliding sum, so the cost per pixel does not grow with
    // the radius. src and dst must be different buffers, because values already passed are still
    // subtracted from the sum.
    auto pass = [&](const std::vector<float>& src, std::vector<float>& dst, bool horizontal) {
        const int len = horizontal ? width_ : height_, lines = horizontal ? height_ : width_;
        const float norm = 1.0f / (2 * radius + 1);
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> size_t {
                // Positions beyond the ends repeat the edge pixel, so the window keeps its 2 *
                // radius + 1 values and borders do not fade.
                i = std::clamp(i, 0, len - 1);
                const int x = horizontal ? i : l, y = horizontal ? l : i;
                return (static_cast<size_t>(y) * width_ + x) * 4;
            };
            for (int k = 0; k < 4; ++k) {
                float sum = 0;
                for (int i = -radius; i <= radius; ++i) sum += src[at(i) + k];
                for (int i = 0; i < len; ++i) {
                    dst[at(i) + k] = sum * norm;
                    // Slides the window by one. For 3, 6, 9 and radius 1 the sum starts at 3+3+6 =
                    // 12, then becomes 18 and 24, giving 4, 6 and 8.
                    sum += src[at(i + radius + 1) + k] - src[at(i - radius) + k];
                }
            }
        }
    };
    // Each round ends with its result back in buf, ready for the next round and the conversion
    // below.
    for (int n = 0; n < 3; ++n) {
        pass(buf, tmp, true);
        pass(tmp, buf, false);
    }
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        const float a = buf[i + 3];
        // Divides the alpha out again; a pixel left with none becomes clear black.
        for (int k = 0; k < 3; ++k) pixels_[i + k] = ToByte(a > 0 ? buf[i + k] / a : 0);
        pixels_[i + 3] = ToByte(a);
    }
}

void Image2D::Glow(int radius, Color color, float strength) {
    Image2D halo(width_, height_);
    // The halo takes only the alpha of the image. Its colour is uniform, so the blur softens the
    // shape without changing the tint.
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        halo.pixels_[i + 0] = ToByte(color.r);
        halo.pixels_[i + 1] = ToByte(color.g);
        halo.pixels_[i + 2] = ToByte(color.b);
        halo.pixels_[i + 3] = pixels_[i + 3];
    }
    halo.Blur(radius);
    for (size_t i = 3; i < halo.pixels_.size(); i += 4)
        halo.pixels_[i] = ToByte(halo.pixels_[i] / 255.0f * color.a * strength);
    // The image goes over the halo before the halo replaces it; the move must come last.
    halo.Composite(*this, 0, 0);
    *this = std::move(halo);
}

void Image2D::Composite(const Image2D& other, int ox, int oy) {
    // Offsets may be negative, since BlendPixel drops what falls outside.
    for (int y = 0; y < other.height_; ++y)
        for (int x = 0; x < other.width_; ++x) BlendPixel(ox + x, oy + y, other.GetPixel(x, y));
}

bool Image2D::SavePng(const std::string& path, std::string* error) const {
    if (empty()) {
        if (error) *error = "cannot save an empty image to " + path;
        return false;
    }
    // The surface borrows the pixel buffer instead of copying it, so the buffer must not be
    // resized until the surface is freed. RGBA32 means R, G, B, A in byte order on any platform,
    // matching the storage here.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_, height_, 32,
                                                        width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        if (error) *error = std::string("cannot make a surface: ") + SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok && error) *error = "cannot write " + path + ": " + IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

bool Image2D::LoadPng(const std::string& path, Image2D& out, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = "cannot read image " + path + ": " + IMG_GetError();
        return false;
    }
    // Palette, grey or RGB files all become the four-byte layout used here. The first surface is
    // freed before the result is checked, so neither outcome leaks it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = "cannot convert image " + path + ": " + SDL_GetError();
        return false;
    }
    Image2D img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because a surface's pitch can be larger than width * 4.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, &img.pixels_[static_cast<size_t>(y) * img.width_ * 4]);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // `out` is assigned only here, so a failed load leaves the caller's image as it was.
    out = std::move(img);
    return true;
}

bool Image2D::ReadPngSize(const std::string& path, int& width, int& height, std::string* error) {
    // The 8-byte signature, then the IHDR chunk: its length (13), "IHDR", width and height as
    // big-endian 32-bit numbers.
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    unsigned char head[24] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    const size_t got = file ? std::fread(head, 1, sizeof head, file) : 0;
    if (file) std::fclose(file);
    // A file shorter than 24 bytes is refused too, as the height ends at byte 24.
    if (!file || got != sizeof head || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        if (error) *error = "cannot read image " + path + ": " + (file ? "not a PNG file" : std::strerror(errno));
        return false;
    }
    const auto big = [&](int at) {
        // Bytes are widened to unsigned before shifting, as a high byte of 128 or more would
        // overflow an int. The bytes 0, 0, 5, 0 give 1280.
        return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) | head[at + 3];
    };
    const uint32_t w = big(16), h = big(20);
    // Checked while unsigned, so huge values cannot turn negative. Sides up to 65536 pass; on
    // refusal width and height stay untouched.
    if (w == 0 || h == 0 || w > (1u << 16) || h > (1u << 16)) {
        if (error) *error = "cannot read image " + path + ": its size " + std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace engine
