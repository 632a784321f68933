#pragma once
// Drawing through an SDL renderer, shared by the window and the offscreen backends: triangles
// with SDL_RenderGeometry, sprite textures made on first use and kept while their sprite lives.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/render_backend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlBackend : public RenderBackend {
public:
    ~SdlBackend() override;
    bool drawsFrames() const override { return true; }
    void BeginFrame(Color clear) override;
    void DrawTriangles(const Sprite* sprite, const std::vector<Vertex>& vertices, const std::vector<int>& indices) override;
    void SetClip(std::optional<PixelRect> clip) override;
    size_t cachedTextures() const { return textures_.size(); }
    uint64_t trianglesDrawn() const { return triangles_; }

protected:
    // Takes no ownership; the subclass destroys the renderer after calling ReleaseTextures().
    void UseRenderer(SDL_Renderer* renderer);
    void ReleaseTextures();
    // Drops textures whose sprite is gone (called at the end of every frame).
    void PurgeTextures();
    SDL_Renderer* renderer_ = nullptr;

private:
    SDL_Texture* TextureFor(const Sprite& sprite);
    // Draws an upright quad of one colour as a rectangle copy (or fill without a texture).
    void CopyQuad(SDL_Texture* texture, const Sprite* sprite, const Vertex* corners);
    struct Entry {
        std::weak_ptr<const Sprite> owner;
        SDL_Texture* texture;
    };
    std::unordered_map<uint64_t, Entry> textures_;
    bool copyQuads_ = false;  // software renderers only
    uint64_t triangles_ = 0;
};

}  // namespace engine
