#pragma once
// A UI text: UTF-8, drawn with the UI font at fontSize canvas units, wrapped to its rectangle
// and placed in it by the alignment. The rendered image is kept and made again only when the
// text, size, font or width change; colour changes cost nothing.
#include <string>

#include "engine/render/sprite.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public ComponentT<Text, Graphic> {
public:
    Text() { raycastTarget = false; }  // labels do not catch touches unless asked to

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    std::string font;  // a font file; empty: the UI font
    float outlineWidth = 0;  // canvas units; an outline keeps text readable over busy scenery
    Color outlineColor = Color::Black();
    // What it says comes from outside the run (a server's answer, which a replay asks for again
    // and gets at another frame): the state digest leaves its words out.
    bool fromOutside = false;

    void DrawUi(Painter& painter, const Rect& pixels, Vec2 scale) const override;
    void DigestState(StateDigest& digest) const override;
    // How many times the text has been rasterised (tests check the cache).
    int renderCount() const { return renderCount_; }

private:
    // The text's image, made again only when what it shows changed.
    struct Cache {
        SpritePtr sprite;
        std::string text, font;
        int size = 0, wrap = 0, outline = 0;
        TextAnchor align = TextAnchor::UpperLeft;
        uint64_t fonts = 0;  // Fonts::Generation()
    };
    const Sprite* Rendered(Cache& cache, int pixelSize, int wrapWidth, int outline) const;

    mutable Cache glyphs_;
    mutable Cache outline_;
    mutable int renderCount_ = 0;
};

}  // namespace engine
