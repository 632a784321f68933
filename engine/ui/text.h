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

    void DrawUi(Painter& painter, const Rect& pixels, Vec2 scale) const override;
    // How many times the text has been rasterised (tests check the cache).
    int renderCount() const { return renderCount_; }

private:
    const Sprite* Rendered(int pixelSize, int wrapWidth) const;

    mutable SpritePtr rendered_;
    mutable std::string renderedText_;
    mutable std::string renderedFont_;
    mutable int renderedSize_ = 0;
    mutable int renderedWrap_ = 0;
    mutable TextAnchor renderedAlign_ = TextAnchor::UpperLeft;
    mutable int renderCount_ = 0;
};

}  // namespace engine
