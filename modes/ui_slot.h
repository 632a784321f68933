#pragma once
// A slot view of the talent panel: the spell icon, the upgrade name and its description.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

struct UISlot {
    engine::Ref<engine::Image> spellImg;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> desc;
};

// Carries one slot view's three UI elements; no behaviour of its own.
class UISlotMono : public engine::ComponentT<UISlotMono> {
public:
    UISlot slot;

    void VisitRefs(engine::RefVisitor& v) override {
        v(slot.spellImg);
        v(slot.name);
        v(slot.desc);
    }
};
