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
    bool inertia = true;           // a flick keeps the list moving for a while
    float decelerationRate = 0.135f;  // share of the speed left after one second

    // Canvas units scrolled down from the top (0 = top).
    float scrollOffset() const { return offset_; }
    void SetScrollOffset(float offset);
    float maxScrollOffset() const;
    // A pointer drag: pixels upward (positive moves the content up) between BeginDrag and EndDrag.
    void BeginDrag();
    void DragBy(float pixels);
    void EndDrag();
    void Stop();  // a finger on a moving list holds it
    bool isDragging() const { return dragging_; }
    float velocity() const { return velocity_; }  // canvas units per second, after a flick
    void Wheel(float steps);

    void OnStart() override;
    void OnUpdate() override;
    void VisitRefs(RefVisitor& v) override { v(content); }

    // Lays out the content now (OnUpdate does it every frame).
    void Layout();

private:
    float offset_ = 0;
    float velocity_ = 0;
    float dragThisFrame_ = 0;  // canvas units dragged since the last update
    bool dragging_ = false;
};

}  // namespace engine
