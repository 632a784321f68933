/*
 * Keeps a button and its label in step with one count in the gift bag, asking the bag afresh on
 * every update.
 */
#include "ui/gift_count.h"

#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Arcwyn::UI {

void GiftCount::VisitRefs(engine::RefVisitor& v) {
    v(bag);
    v(button);
    v(label);
}

void GiftCount::OnUpdate() {
    // Without a bag the count is 0, which also disables the button.
    const int count = bag ? bag->Count(content) : 0;
    if (engine::Button* b = button.get()) b->interactable = count > 0;
    if (engine::Text* text = label.get()) {
        const std::string shown = caption + std::to_string(count);
        // Written only when the text differs.
        if (text->text != shown) text->text = shown;
    }
}

}  // namespace Arcwyn::UI
