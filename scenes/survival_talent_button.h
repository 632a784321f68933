#pragma once
// The HUD's talent control: it shows while talent points remain unspent, or gifts brought points
// not yet opened, and the talent panel is shut (a choice closed the panel with a point left, or
// "Later" was pressed), with the number of points; a tap opens the panel again.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace Arcwyn::UI {
class GiftBag;
}

namespace survival {

class TalentButton : public engine::ComponentT<TalentButton> {
public:
    engine::Ref<engine::GameObject> button;  // a child, shown and hidden
    engine::Ref<engine::Text> label;
    engine::Ref<Arcwyn::UI::GiftBag> gifts;

    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override;
};

}  // namespace survival
