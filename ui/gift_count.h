#pragma once
// A control that spends what the gifts brought (a draught button, the talent panel's point
// control): it answers only while the bag holds some, and shows how many.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "ui/gift_bag.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Arcwyn::UI {

class GiftCount : public engine::ComponentT<GiftCount> {
public:
    engine::Ref<GiftBag> bag;
    GiftBag::Content content;
    engine::Ref<engine::Button> button;  // interactable while the bag holds some
    engine::Ref<engine::Text> label;     // the count, after `caption`
    std::string caption;

    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override;
};

}  // namespace Arcwyn::UI
