/*
 * Renders UTF-8 text into RGBA images through SDL_ttf. Render takes an open font from a
 * process-wide cache, or opens it on first use, draws the wrapped text in white and copies the
 * pixels out; Measure goes the same way and keeps the size alone. Reopen empties the cache and
 * raises the generation number, so fonts are read from their files again at the next use.
 */
#include "engine/ui/font.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <algorithm>
#include <map>
#include <tuple>
#include <string>
#include <set>
#include <utility>

#include "engine/core/log.h"

namespace engine::Fonts {

namespace {

// The outline is part of the key because it is set on the font handle itself: sharing one handle
// would outline plain text too. The cache owns the handles, so callers of Open must not close
// them.
struct FontCache {
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
    std::set<std::string> failed;
    ~FontCache() {
        for (auto& [key, font] : fonts) TTF_CloseFont(font);
        // Comes after the closing loop, as fonts must be closed while the library is still
        // running.
        if (TTF_WasInit()) TTF_Quit();
    }
};

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

uint64_t g_generation = 0;

TTF_Font* Open(const std::string& path, int size, int outline) {
    FontCache& cache = Cache();
    const auto key = std::make_tuple(path, size, outline);
    if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (cache.failed.insert("").second) Log(std::string("cannot start the font library: ") + TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        // Each failing path is logged once, though opening it is tried again on every call.
        if (cache.failed.insert(path).second) Log("cannot open font " + path + ": " + TTF_GetError());
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    cache.fonts[key] = font;
    return font;
}

int WrapAlign(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_LEFT;
    }
}

}  // namespace

const std::string& DefaultPath() {
    // Worked out at the first call and then fixed; a variable that is set but empty counts as
    // unset.
    static const std::string path = [] {
        const char* env = std::getenv("ARCWYN_FONT_PATH");
        return std::string(env && *env ? env : ARCWYN_FONT_PATH);
    }();
    return path;
}

Image2D Render(const std::string& fontPath, int pixelSize, const std::string& utf8, int wrapWidth, TextAnchor alignment,
               int outline) {
    if (utf8.empty() || pixelSize <= 0) return {};
    TTF_Font* font = Open(fontPath, pixelSize, std::max(outline, 0));
    if (!font) return {};
    TTF_SetFontWrappedAlign(font, WrapAlign(alignment));
    // Text from Windows-made files ends its lines with "\r\n"; the '\r' would show as a box.
    std::string clean = utf8;
    std::erase(clean, '\r');
    // Wrapped rendering also honours '\n'; a width of 0 breaks at newlines only.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, clean.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0));
    if (!s) return {};
    // Gives the bytes in the order R, G, B, A whatever format the library rendered in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return {};
    Image2D image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface row may be padded: pitch can exceed the 4 bytes per
        // pixel that the image packs tightly.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, &image.pixels()[static_cast<size_t>(y) * rgba->w * 4]);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

Vec2 Measure(const std::string& fontPath, int pixelSize, const std::string& utf8, int wrapWidth) {
    const Image2D img = Render(fontPath, pixelSize, utf8, wrapWidth, TextAnchor::UpperLeft);
    return {static_cast<float>(img.width()), static_cast<float>(img.height())};
}

void Reopen() {
    FontCache& cache = Cache();
    for (auto& [key, font] : cache.fonts) TTF_CloseFont(font);
    cache.fonts.clear();
    // Lets a path that failed before be logged anew if it fails again.
    cache.failed.clear();
    ++g_generation;
}

uint64_t Generation() { return g_generation; }

}  // namespace engine::Fonts
