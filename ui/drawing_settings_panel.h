#pragma once
// The drawing settings as buttons, on the menu's Settings window and the fight's pause panel: how
// closely a drawing must match a shape to cast (strict, normal, relaxed: the chosen one is lit)
// and quick cast (on or off). Each press changes the setting at once and shows it.
#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gesture/acceptance.h"

class DrawingSettingsPanel : public engine::ComponentT<DrawingSettingsPanel> {
public:
    engine::Ref<engine::Image> strict;
    engine::Ref<engine::Image> normal;
    engine::Ref<engine::Image> relaxed;
    engine::SpritePtr chosenLook;  // the lit button
    engine::SpritePtr otherLook;
    engine::Ref<engine::Text> quickCastValue;

    void OnStart() override;
    void VisitRefs(engine::RefVisitor& v) override;

    void Choose(Arcwyn::Gestures::Strictness strictness);
    void ToggleQuickCast();

private:
    void Refresh() const;
};
