/*
 * Records boxes, labels and buttons during a pass and draws them together when the pass ends.
 * BeginPass clears the last records and sorts mouse and touch input into press starts, releases
 * and held points; a button then answers its click at once from those, before anything is drawn.
 * EndPass draws the records in call order, each with the style copied when it was recorded. One
 * process-wide state is shared by all of this, so BeginPass must come before the widget calls and
 * EndPass after them.
 */
#include "engine/ui/gui.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "engine/core/process_state.h"
#include "engine/input/input.h"
#include "engine/render/painter.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/ui/font.h"

namespace engine::Gui {

namespace {

constexpr int kMouse = -1;

struct CachedText {
    SpritePtr sprite;
    uint64_t lastPass = 0;
    uint64_t fonts = 0;  // Fonts::Generation()
};

struct State {
    std::vector<Element> elements;
    std::vector<Style> styles;  // the style each element was recorded with
    std::map<int, Vec2> pressStart;  // top-left pixels where each held pointer went down
    std::vector<std::pair<int, Vec2>> released;  // pointers let go this frame
    std::vector<std::pair<int, Vec2>> held;
    Style style;
    std::map<std::tuple<std::string, int, int>, CachedText> texts;
    uint64_t pass = 0;
};

// Built on first use, so it is ready whichever static initialiser asks for it first.
State& S() {
    static State state;
    return state;
}

const ProcessReset kResetGui{"immediate-mode GUI", [] { Reset(); }};

// Input has y up from the bottom: on a screen 600 high, y 580 becomes 20.
Vec2 TopLeft(Vec2 p) { return {p.x, static_cast<float>(Screen::height()) - p.y}; }

// Pushes to both vectors so that one index finds an element and its style. The style is a copy, so
// changing style() later leaves earlier elements as they were.
void Record(Element::Kind kind, const Rect& rect, const std::string& text) {
    S().elements.push_back({kind, rect, text});
    S().styles.push_back(S().style);
}

// A pointer without a stored start, such as a cancelled touch, matches no rectangle.
bool StartedIn(int id, const Rect& rect) {
    const auto it = S().pressStart.find(id);
    return it != S().pressStart.end() && rect.Contains(it->second);
}

const Sprite* TextSprite(const std::string& text, int size, int wrapWidth) {
    State& s = S();
    // A new key gets an entry with a null sprite, which makes the check below render it. Colour is
    // not in the key because glyphs are white and tinted when drawn, so one image serves every
    // colour.
    CachedText& entry = s.texts[{text, size, wrapWidth}];
    if (!entry.sprite || entry.fonts != Fonts::Generation()) {
        Image2D img = Fonts::Render(Fonts::DefaultPath(), size, text, wrapWidth,
                                    wrapWidth > 0 ? TextAnchor::UpperLeft : TextAnchor::MiddleCenter);
        entry.sprite = img.empty() ? nullptr : Sprite::FromImage(std::move(img), 1.0f);
        entry.fonts = Fonts::Generation();
    }
    entry.lastPass = s.pass;
    return entry.sprite.get();
}

}  // namespace

Style& style() { return S().style; }

void Box(const Rect& rect, const std::string& text) { Record(Element::Kind::Box, rect, text); }

void Label(const Rect& rect, const std::string& text) { Record(Element::Kind::Label, rect, text); }

bool Button(const Rect& rect, const std::string& text) {
    Record(Element::Kind::Button, rect, text);
    // Press and release must belong to the same pointer and both lie in the rectangle: a press
    // that slides off before release is no click.
    for (const auto& [id, at] : S().released)
        if (rect.Contains(at) && StartedIn(id, rect)) return true;
    return false;
}

void BeginPass() {
    State& s = S();
    ++s.pass;
    s.elements.clear();
    s.styles.clear();
    s.style = Style{};
    // Releases of the last pass are done with; their press starts go.
    for (const auto& [id, at] : s.released) s.pressStart.erase(id);
    // Releases last for one pass; without this, a button would report the same click again in the
    // next one.
    s.released.clear();
    s.held.clear();
    const Vec2 mouse = TopLeft(Input::mousePosition().XY());
    if (Input::GetMouseButtonDown(0)) s.pressStart[kMouse] = mouse;
    // The press start is kept until the next BeginPass, because Button still has to compare it
    // with this release. A press and release within one frame also leaves both records and can
    // click.
    if (Input::GetMouseButtonUp(0)) s.released.push_back({kMouse, mouse});
    else if (Input::GetMouseButton(0)) s.held.push_back({kMouse, mouse});
    for (const Touch& t : Input::touches()) {
        const Vec2 at = TopLeft(t.position);
        if (t.phase == TouchPhase::Began) s.pressStart[t.fingerId] = at;
        if (t.phase == TouchPhase::Ended) s.released.push_back({t.fingerId, at});
        else if (t.phase == TouchPhase::Canceled) s.pressStart.erase(t.fingerId);
        else s.held.push_back({t.fingerId, at});
    }
}

void EndPass(RenderBackend* backend) {
    State& s = S();
    // Without a drawing backend only the drawing is skipped; the cache is still pruned below.
    if (backend && backend->drawsFrames() && !s.elements.empty()) {
        // Gui rectangles are already target pixels from the top-left.
        Painter painter(*backend, Affine2{});
        for (size_t i = 0; i < s.elements.size(); ++i) {
            const Element& e = s.elements[i];
            const Style& st = s.styles[i];
            if (e.kind == Element::Kind::Box) painter.Rect(e.rect.min(), e.rect.size(), st.boxColor);
            if (e.kind == Element::Kind::Button) {
                bool down = false;
                // Looks pressed only while a pointer that started here is over it: dragging out
                // restores the normal colour, dragging back in darkens or lightens it again as the
                // style says.
                for (const auto& [id, at] : s.held) down = down || (e.rect.Contains(at) && StartedIn(id, e.rect));
                painter.Rect(e.rect.min(), e.rect.size(), down ? st.buttonPressedColor : st.buttonColor);
            }
            if (e.text.empty()) continue;
            // Labels wrap at their width like a paragraph; titles and captions stay on one line.
            const int wrap = e.kind == Element::Kind::Label ? std::max(1, static_cast<int>(e.rect.width) - 4) : 0;
            // A label 100 pixels wide wraps at 96. The minimum of 1 matters for narrow labels,
            // since 0 would turn wrapping off.
            if (const Sprite* t = TextSprite(e.text, st.fontSize, wrap)) {
                const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
                // Labels read from the top-left, a box's title sits at its top, a button's text
                // in its middle.
                const float centredX = e.rect.x + (e.rect.width - w) * 0.5f;
                const Vec2 at = e.kind == Element::Kind::Label ? Vec2{e.rect.x + 2, e.rect.y + 2}
                                : e.kind == Element::Kind::Box ? Vec2{centredX, e.rect.y + 4}
                                                               : Vec2{centredX, e.rect.y + (e.rect.height - h) * 0.5f};
                // The painter's quads run bottom-left first; here y grows downward.
                painter.Quad(t, {Vec2{at.x, at.y + h}, Vec2{at.x + w, at.y + h}, Vec2{at.x + w, at.y}, at}, st.textColor);
            }
        }
    }
    // Drops texts unused for more than 120 passes: one last drawn in pass 10 goes in pass 131.
    std::erase_if(s.texts, [&](const auto& kv) { return s.pass - kv.second.lastPass > 120; });
}

const std::vector<Element>& lastPass() { return S().elements; }

// Cache and pass counter go together, so no entry is left with a lastPass ahead of the counter,
// which would wrap the unsigned difference in EndPass.
void Reset() { S() = State{}; }

}  // namespace engine::Gui
