#include "engine/render/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/sprite.h"

namespace engine {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); }

// Corners bottom-left, bottom-right, top-right, top-left (as the painter makes them) of a
// rectangle with edges along the screen axes, in one colour.
bool IsUprightQuad(const Vertex* q) {
    return q[0].position.y == q[1].position.y && q[2].position.y == q[3].position.y &&
           q[0].position.x == q[3].position.x && q[1].position.x == q[2].position.x && q[0].color == q[1].color &&
           q[0].color == q[2].color && q[0].color == q[3].color;
}

}  // namespace

SdlBackend::~SdlBackend() { ReleaseTextures(); }

void SdlBackend::UseRenderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    copyQuads_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SdlBackend::ReleaseTextures() {
    for (auto& [id, e] : textures_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    textures_.clear();
}

void SdlBackend::PurgeTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* SdlBackend::TextureFor(const Sprite& sprite) {
    if (auto it = textures_.find(sprite.id()); it != textures_.end()) return it->second.texture;
    const Image2D& img = sprite.image();
    if (img.empty()) return nullptr;
    // ARGB8888 is the format SDL's blitters have fast paths for.
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width(), img.height());
    if (!tex) {
        // Remembered as failed, so a sprite too big for the renderer is reported once, not every frame.
        Log("cannot make a " + std::to_string(img.width()) + "x" + std::to_string(img.height()) +
            " texture: " + SDL_GetError());
        textures_[sprite.id()] = {sprite.weak_from_this(), nullptr};
        return nullptr;
    }
    std::vector<uint8_t> argb(img.pixels().size());
    SDL_ConvertPixels(img.width(), img.height(), SDL_PIXELFORMAT_RGBA32, img.pixels().data(), img.width() * 4,
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), img.width() * 4);
    SDL_UpdateTexture(tex, nullptr, argb.data(), img.width() * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    // A sprite not owned by a shared_ptr has no weak handle; its texture goes at the frame's end.
    textures_[sprite.id()] = {sprite.weak_from_this(), tex};
    return tex;
}

void SdlBackend::BeginFrame(Color clear) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
    SDL_RenderClear(renderer_);
}

void SdlBackend::CopyQuad(SDL_Texture* tex, const Sprite* sprite, const Vertex* q) {
    const Vertex &br = q[1], &tl = q[3];
    const Color c = q[0].color;
    const float x0 = std::min(tl.position.x, br.position.x), x1 = std::max(tl.position.x, br.position.x);
    const float y0 = std::min(tl.position.y, br.position.y), y1 = std::max(tl.position.y, br.position.y);
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    if (!tex) {
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    // The texture runs from the top-left corner's uv to the bottom-right's; where it runs
    // against the screen axes the copy is flipped.
    const float w = static_cast<float>(sprite->width()), h = static_cast<float>(sprite->height());
    const float u0 = std::min(tl.uv.x, br.uv.x), u1 = std::max(tl.uv.x, br.uv.x);
    const float v0 = std::min(tl.uv.y, br.uv.y), v1 = std::max(tl.uv.y, br.uv.y);
    const SDL_Rect src{static_cast<int>(std::lround(u0 * w)), static_cast<int>(std::lround(v0 * h)),
                       static_cast<int>(std::lround((u1 - u0) * w)), static_cast<int>(std::lround((v1 - v0) * h))};
    if (src.w <= 0 || src.h <= 0) return;
    int flip = SDL_FLIP_NONE;
    if ((br.position.x - tl.position.x) * (br.uv.x - tl.uv.x) < 0) flip |= SDL_FLIP_HORIZONTAL;
    if ((br.position.y - tl.position.y) * (br.uv.y - tl.uv.y) < 0) flip |= SDL_FLIP_VERTICAL;
    // The tint stays on the texture until another tint is asked for (changing it costs a
    // re-made blitter in the software renderer).
    SDL_SetTextureColorMod(tex, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(tex, Byte(c.a));
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlBackend::DrawTriangles(const Sprite* sprite, const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
    if (indices.empty()) return;
    SDL_Texture* tex = sprite ? TextureFor(*sprite) : nullptr;
    if (sprite && !tex) return;
    std::vector<SDL_Vertex> out;
    std::vector<int> outIndices;
    auto flush = [&] {
        if (outIndices.empty()) return;
        SDL_RenderGeometry(renderer_, tex, out.data(), static_cast<int>(out.size()), outIndices.data(),
                           static_cast<int>(outIndices.size()));
        out.clear();
        outIndices.clear();
    };
    auto emit = [&](int index) {
        const Vertex& v = vertices[static_cast<size_t>(index)];
        outIndices.push_back(static_cast<int>(out.size()));
        out.push_back({{v.position.x, v.position.y}, {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                       {v.uv.x, v.uv.y}});
    };
    const size_t n = indices.size();
    for (size_t i = 0; i + 2 < n;) {
        const int b = indices[i];
        // The software renderer fills triangles pixel by pixel; upright quads go much faster as
        // rectangle copies.
        if (copyQuads_ && i + 6 <= n && indices[i + 1] == b + 1 && indices[i + 2] == b + 2 && indices[i + 3] == b &&
            indices[i + 4] == b + 2 && indices[i + 5] == b + 3 && static_cast<size_t>(b + 3) < vertices.size() &&
            IsUprightQuad(&vertices[static_cast<size_t>(b)])) {
            flush();  // copies draw at once, so pending triangles go first to keep the order
            CopyQuad(tex, sprite, &vertices[static_cast<size_t>(b)]);
            i += 6;
            continue;
        }
        emit(indices[i]);
        emit(indices[i + 1]);
        emit(indices[i + 2]);
        i += 3;
    }
    flush();
    triangles_ += n / 3;
}

void SdlBackend::SetClip(std::optional<PixelRect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
    SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace engine
