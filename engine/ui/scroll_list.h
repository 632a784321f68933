#pragma once
// A vertical scroll list: the object's rectangle is the viewport, `content` (a child) holds the
// entries. The content is stacked from the top, scrolled by dragging inside the viewport or by
// the mouse wheel, kept within its ends, and drawn clipped to the viewport. With stackChildren
// the content's children are laid out top to bottom (each keeps its height) and the content
// grows to hold them.
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollList : public ComponentT<ScrollList> {
public:
    Ref<RectTransform> content;
    bool stackChildren = true;
    float spacing = 8.0f;          // canvas units between stacked entries
    float padding = 8.0f;          // above the first and below the last entry
    float wheelStep = 60.0f;       // canvas units per wheel step

    // Canvas units scrolled down from the top (0 = top).
    float scrollOffset() const { return offset_; }
    void SetScrollOffset(float offset);
    float maxScrollOffset() const;
    // Scrolls by a pointer drag of `pixels` upward (positive moves the content up).
    void DragBy(float pixels);
    void Wheel(float steps);

    void OnStart() override;
    void OnUpdate() override;
    void VisitRefs(RefVisitor& v) override { v(content); }

    // Lays out the content now (OnUpdate does it every frame).
    void Layout();

private:
    float offset_ = 0;
};

}  // namespace engine
